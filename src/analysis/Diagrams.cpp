#include "analysis/Diagrams.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace qnr::analysis {

namespace {
constexpr const char* SequenceClasses = "OBAFGKM";
// The class codes of O, B, A, F, G, K, M.
constexpr int SequenceCodes[] = {10, 20, 30, 40, 50, 60, 70};
}  // namespace

std::optional<double> SpectralTypeAxis(SpectralTypeCode code) {
    if (code <= 0) return std::nullopt;
    const SpectralTypeParts p = SplitSpectralType(code);
    for (int i = 0; i < 7; ++i)
        if (p.C == SequenceCodes[i]) return i * 10.0 + (p.S == NoSubclass ? 5.0 : p.S / 10.0);
    return std::nullopt;
}

std::string SpectralTypeAxisLabel(double position) {
    const int cls = std::clamp(static_cast<int>(std::floor(position / 10.0)), 0, 6);
    const double sub = position - cls * 10.0;
    std::string text(1, SequenceClasses[cls]);
    const double rounded = std::round(sub * 10) / 10;
    if (std::fabs(rounded - std::round(rounded)) < 1e-9)
        text += std::to_string(static_cast<int>(std::round(rounded)));
    else
        text += std::to_string(static_cast<int>(rounded)) + "." +
                std::to_string(static_cast<int>(std::round((rounded - std::floor(rounded)) * 10)));
    return text;
}

double RecessionVelocityKmS(double z) {
    if (z <= 0.1) return SpeedOfLightKmS * z;
    const double s = (1 + z) * (1 + z);
    return SpeedOfLightKmS * (s - 1) / (s + 1);
}

double CandleDistanceMpc(double V, double absoluteMag) { return std::pow(10.0, (V - absoluteMag + 5) / 5) / 1e6; }

std::vector<HubblePoint> HubblePoints(const std::vector<ObjectRow>& rows, const HubbleOptions& options) {
    std::vector<HubblePoint> out;
    for (const ObjectRow& r : rows) {
        if (!(r.z > 0) || !r.has(BandV)) continue;
        HubblePoint p;
        p.id = r.id;
        p.z = r.z;
        p.V = r.at(BandV);
        const auto own = options.perGalaxy.find(r.id);
        p.absoluteMag = own != options.perGalaxy.end() ? own->second : options.absoluteMag;
        p.distanceMpc = CandleDistanceMpc(p.V, p.absoluteMag);
        p.velocityKmS = RecessionVelocityKmS(p.z);
        out.push_back(std::move(p));
    }
    return out;
}

double HubbleTimeGyr(double h0) {
    // 1 Mpc / (1 km/s) in Gyr: 3.0856776e19 km / 3.15576e16 s.
    return h0 > 0 ? 977.792 / h0 : 0;
}

std::optional<HubbleFit> FitHubbleConstant(const std::vector<HubblePoint>& points) {
    std::vector<Sample> samples;
    for (const HubblePoint& p : points) samples.push_back({p.distanceMpc, p.velocityKmS, 0});
    const auto fit = FitLineThroughOrigin(samples);
    if (!fit || !(fit->slope > 0)) return std::nullopt;
    HubbleFit h;
    h.n = fit->n;
    h.h0 = fit->slope;
    h.h0Error = fit->slopeError;
    h.ageGyr = HubbleTimeGyr(h.h0);
    h.ageGyrError = h.ageGyr * h.h0Error / h.h0;
    return h;
}

std::vector<DispersionFit> FitDispersion(const std::vector<PulseReading>& readings) {
    std::vector<DispersionFit> fits;
    std::vector<std::vector<PulseReading>> groups;
    for (const PulseReading& r : readings) {
        auto it = std::find_if(fits.begin(), fits.end(),
                               [&](const DispersionFit& f) { return f.pulsar == r.pulsar && f.start == r.start; });
        if (it == fits.end()) {
            DispersionFit f;
            f.pulsar = r.pulsar;
            f.start = r.start;
            fits.push_back(f);
            groups.emplace_back();
            it = fits.end() - 1;
        }
        groups[static_cast<std::size_t>(it - fits.begin())].push_back(r);
    }
    for (std::size_t g = 0; g < fits.size(); ++g) {
        DispersionFit& fit = fits[g];
        std::map<double, std::vector<double>> byFreq;  // ascending frequency
        for (const PulseReading& r : groups[g]) byFreq[r.freqMHz].push_back(r.time);
        fit.readings = static_cast<int>(groups[g].size());
        fit.frequencies = static_cast<int>(byFreq.size());

        // The period: the shortest gap between pulses at one frequency, refined by
        // every frequency's pulses counted in that period.
        double p0 = 0;
        for (auto& [f, times] : byFreq) {
            std::sort(times.begin(), times.end());
            for (std::size_t i = 1; i < times.size(); ++i) {
                const double gap = times[i] - times[i - 1];
                if (gap > 1e-4 && (p0 == 0 || gap < p0)) p0 = gap;
            }
        }
        if (p0 > 0) {
            double snn = 0, snt = 0, ss = 0;
            int count = 0, sets = 0;
            std::vector<std::pair<std::vector<double>, std::vector<double>>> sets_;
            for (const auto& [f, times] : byFreq) {
                if (times.size() < 2) continue;
                std::vector<double> n;
                for (double t : times) n.push_back(std::round((t - times.front()) / p0));
                double nm = 0, tm = 0;
                for (std::size_t i = 0; i < times.size(); ++i) nm += n[i], tm += times[i];
                nm /= static_cast<double>(times.size());
                tm /= static_cast<double>(times.size());
                for (std::size_t i = 0; i < times.size(); ++i) {
                    snn += (n[i] - nm) * (n[i] - nm);
                    snt += (n[i] - nm) * (times[i] - tm);
                }
                for (double& v : n) v -= nm;
                std::vector<double> t = times;
                for (double& v : t) v -= tm;
                sets_.emplace_back(n, t);
                count += static_cast<int>(times.size());
                ++sets;
            }
            if (snn > 0) {
                const double period = snt / snn;
                for (const auto& [n, t] : sets_)
                    for (std::size_t i = 0; i < n.size(); ++i) ss += (t[i] - period * n[i]) * (t[i] - period * n[i]);
                const int dof = count - sets - 1;
                fit.period = period;
                fit.periodError = dof > 0 ? std::sqrt(ss / dof / snn) : 0;
            }
        }

        // Each arrival after the highest frequency's first pulse, within one period.
        const double reference = byFreq.rbegin()->second.front();
        for (const auto& [f, times] : byFreq) {
            const double x = 1.0 / (f * f);
            if (fit.period) {
                for (double t : times) {
                    // A reading a hair before a whole period is the same pulse train's
                    // pulse, read a sample early: 5 % of a period is its leeway.
                    double d = std::fmod(t - reference, *fit.period);
                    if (d < 0) d += *fit.period;
                    if (d > 0.95 * *fit.period) d -= *fit.period;
                    fit.points.push_back({x, reference + d, 0});
                }
            } else {
                for (double t : times) fit.points.push_back({x, t, 0});
            }
        }
        if (fit.frequencies >= 2) {
            fit.line = FitWeightedLine(fit.points);
            if (fit.line) {
                fit.dm = fit.line->slope / DispersionConstant;
                fit.dmError = fit.line->slopeError / DispersionConstant;
            }
        }
    }
    return fits;
}

}  // namespace qnr::analysis
