#include "catalogs/FaintStars.h"

#include <algorithm>
#include <cmath>

#include "astro/StringUt.h"
#include "catalogs/StarModel.h"
#include "catalogs/StarRecords.h"

namespace qnr {

namespace {

constexpr double SliceWidth = 1.0;
// Seeds of the on-demand slices; the laid-out exercise regions use their own.
constexpr std::uint64_t SliceSeedBase = 0x5EA5C00000ull;
constexpr std::uint64_t QuasarSeedBase = 0x0A5A0000ull;

starmodel::SkyCell CellOf(const RegionRecord& r) { return {r.lowRA, r.highRA, r.lowDec, r.highDec}; }

double AbsLatitude(const RegionRecord& r) {
    return std::fabs(starmodel::ToGalactic((r.lowRA + r.highRA) / 2, (r.lowDec + r.highDec) / 2).b);
}

std::string ModelQuasarName(double ra, double dec) {
    const int raMin = static_cast<int>(std::floor(ra * 60)) % 1440;
    const double ad = std::fabs(dec);
    const int decMin = static_cast<int>(std::floor(ad * 60));
    return "SQ J" + ZeroPadded(raMin / 60, 2) + ZeroPadded(raMin % 60, 2) + (dec < 0 ? "-" : "+") +
           ZeroPadded(decMin / 60, 2) + ZeroPadded(decMin % 60, 2);
}

}  // namespace

double RegionArea(const RegionRecord& r) { return CellOf(r).AreaSqDeg(); }

double ModelFaintLimit(const RegionRecord& r, double anchor) {
    if (!(anchor > 0)) return ModelBrightestV;
    const double area = RegionArea(r), absB = AbsLatitude(r);
    auto count = [&](double v) { return starmodel::CountBetween(anchor, ModelBrightestV, v, absB) * area; };
    if (count(ModelFaintestV) <= ModelStarsPerRegion) return ModelFaintestV;
    // Bisection to 0.01 mag on the expected count.
    double lo = ModelBrightestV, hi = ModelFaintestV;
    while (hi - lo > 0.01) {
        const double mid = (lo + hi) / 2;
        (count(mid) <= ModelStarsPerRegion ? lo : hi) = mid;
    }
    return std::floor(lo * 100) / 100;
}

std::vector<ModelStar> DrawModelStars(int region, const RegionRecord& r, double anchor, double vMax) {
    std::vector<ModelStar> out;
    if (!(anchor > 0) || region < 1) return out;
    const double limit = std::min(ModelFaintLimit(r, anchor), ModelFaintestV);
    const starmodel::SkyCell cell = CellOf(r);
    std::uint32_t number = ModelFirstNumber;
    for (int k = 0;; ++k) {
        const double lo = ModelBrightestV + k * SliceWidth;
        if (lo >= limit || lo >= vMax) break;
        const double hi = std::min(lo + SliceWidth, limit);
        const std::uint64_t seed = SliceSeedBase + static_cast<std::uint64_t>(region) * 16 + static_cast<std::uint64_t>(k);
        for (const starmodel::SyntheticStar& s : starmodel::DrawStars(cell, anchor, lo, hi, seed)) {
            ModelStar m;
            m.ra = s.ra;
            m.dec = s.dec;
            m.V = static_cast<Single>(s.V);
            m.BV = static_cast<Single>(s.BV);
            m.UB = static_cast<Single>(s.UB);
            m.spType = s.spType;
            m.number = number++;
            out.push_back(m);
        }
    }
    std::sort(out.begin(), out.end(), [](const ModelStar& a, const ModelStar& b) {
        return a.ra < b.ra || (a.ra == b.ra && a.number < b.number);
    });
    return out;
}

std::vector<QuasarRecord> DrawModelQuasars(int region, const RegionRecord& r) {
    std::vector<QuasarRecord> quasars;
    const starmodel::SkyCell cell = CellOf(r);
    starmodel::Draws draws(QuasarSeedBase + static_cast<std::uint64_t>(region));
    const std::uint32_t count = draws.poisson(ModelQuasarsPerSqDeg * cell.AreaSqDeg());
    const double d2r = static_cast<double>(DegToRad);
    const double s0 = std::sin(r.lowDec * d2r), s1 = std::sin(r.highDec * d2r);
    for (std::uint32_t k = 0; k < count; ++k) {
        QuasarRecord q;
        q.ra = r.lowRA + (r.highRA - r.lowRA) * draws.uniform();
        q.dec = std::asin(s0 + (s1 - s0) * draws.uniform()) / d2r;
        // Counts rise steeply to V 20: N(<V) proportional to 10^(0.75 V).
        const double V = 20 + std::log10(1 - draws.uniform() * (1 - std::pow(10.0, -0.75 * 3.5))) / 0.75;
        const double z = 0.2 + 3.3 * (draws.uniform() + draws.uniform()) / 2;
        q.V = static_cast<Single>(V);
        q.Z = static_cast<Single>(z);
        q.BV = static_cast<Single>(0.25 + 0.08 * draws.normal() + (z > 2.5 ? 0.1 : 0));
        // The Lyman forest moves into U from z 2.2 on.
        q.UB = static_cast<Single>((z < 2.2 ? -0.85 : z < 2.8 ? -0.45 : 0.0) + 0.1 * draws.normal());
        q.name = ModelQuasarName(q.ra, q.dec);
        q.bvAssigned = q.ubAssigned = 1;
        quasars.push_back(q);
    }
    return quasars;
}

FieldObject ModelStarObject(const ModelStar& s, int region) {
    FieldObject o;
    o.name = ZeroPadded(region, 5) + "-" + std::to_string(s.number);
    o.ra = s.ra;
    o.dec = s.dec;
    o.V = s.V;
    o.BV = s.BV;
    o.UB = s.UB;
    o.Z = 0;
    o.classAssigned = o.luminosityAssigned = o.bvAssigned = o.ubAssigned = true;
    o.spType = s.spType;
    o.kind = KindStar;
    return o;
}

const std::vector<ModelStar>& FaintStarCache::Stars(int region, const RegionRecord& record, double anchor,
                                                    double vMax) {
    Entry& e = entries_[region];
    e.lastUse = ++clock_;
    const double want = std::min(vMax, ModelFaintestV);
    if (e.vMax < want || (e.stars.empty() && e.vMax == 0)) {
        held_ -= e.stars.size();
        e.stars = DrawModelStars(region, record, anchor, want);
        // Whole slices are drawn: the entry covers to the top of the last one.
        e.vMax = std::min(ModelFaintestV, ModelBrightestV + std::ceil(want - ModelBrightestV));
        held_ += e.stars.size();
        Trim(region);
    }
    return e.stars;
}

void FaintStarCache::Trim(int keep) {
    while (held_ > budget_ && entries_.size() > 1) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first != keep && (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == entries_.end()) break;
        held_ -= oldest->second.stars.size();
        entries_.erase(oldest);
    }
}

void FaintStarCache::Clear() {
    entries_.clear();
    held_ = 0;
}

}  // namespace qnr
