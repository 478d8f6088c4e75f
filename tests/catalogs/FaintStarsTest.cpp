// The whole sky: every region opens with the option on, and the regions
// outside the exercise get model stars and quasars made on demand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "astro/BinFile.h"
#include "astro/MathStd.h"
#include "catalogs/CatalogFixture.h"
#include "catalogs/FaintStars.h"
#include "catalogs/SkyCatalogs.h"
#include "catalogs/StarModel.h"

namespace qnr {
namespace {

using test::CatalogTree;

// Region 283 (0.5h-1h, Dec 0..7.5, about 28 square degrees) at b near -60:
// an anchor of 1.2 stars per magnitude per square degree at V 9.5 is a
// high-latitude count.
constexpr float HighLatitudeAnchor = 1.2f;

Bytes StarBytes(const std::vector<ModelStar>& stars) {
    RecordWriter w;
    for (const ModelStar& s : stars) {
        w.dbl(s.ra);
        w.dbl(s.dec);
        w.single(s.V);
        w.single(s.BV);
        w.single(s.UB);
        w.i32(s.spType);
        w.u32(s.number);
    }
    return w.take();
}

bool IsModelName(const std::string& name) { return name.size() == 12 && name[6] == '1'; }

class WholeSkyTest : public testing::Test {
protected:
    void SetUp() override {
        RegionRecord other{0.5, 1.0, 0.0, 7.5};
        other.anchor = HighLatitudeAnchor;
        tree.region(test::RegionOther, other);
        tree.writeTable();
        tree.emptyExtras();
        // Real stars of the region: two bright ones in the box, one beyond it.
        tree.stars(test::RegionOther, {MakeInstrumentStar("00001", 0.70, 3.40, 9.2, 0.6, 0.1, 0, 0),
                                       MakeInstrumentStar("00002", 0.72, 3.55, 10.45, 1.1, 0.9, 0, 0),
                                       MakeInstrumentStar("00003", 0.90, 6.00, 10.2, 0.4, 0.0, 0, 0)});
        tree.finderStars(test::RegionOther, {{0.70, 3.40, 9.2f, "00001"}, {0.72, 3.55, 10.45f, "00002"}});
    }
    const RegionRecord& Other() const { return tree.table[static_cast<std::size_t>(test::RegionOther - 1)]; }

    CatalogTree tree;
    // A 0.5-degree box around the two real stars: region 283 alone.
    const FieldLimits box{0.69, 0.74, 3.2, 3.7, 20};
};

TEST_F(WholeSkyTest, OffRefusesAsBeforeOnOpensWithTheRealStarsOnceAndModelStarsBeyondThem) {
    {
        SkyCatalogs sky(tree.services, tree.opts);
        EXPECT_EQ(sky.OpenField(FieldKind::Instrument, box, 2452379.0L), FieldStatus::NotAvailable);
        EXPECT_TRUE(sky.instrument.objects.IsEmpty());
    }
    tree.opts.wholeSky = true;
    SkyCatalogs sky(tree.services, tree.opts);
    ASSERT_EQ(sky.OpenField(FieldKind::Instrument, box, 2452379.0L), FieldStatus::Opened);
    std::multiset<std::string> names;
    int model = 0, brightModel = 0;
    double lastRA = -1;
    sky.instrument.objects.Reset();
    while (const FieldObject* o = sky.instrument.objects.Next()) {
        if (o->kind != KindStar) continue;
        names.insert(o->name);
        EXPECT_GE(o->ra, lastRA) << "real and model stars run by right ascension, as a region file does";
        lastRA = o->ra;
        if (!IsModelName(o->name)) continue;
        ++model;
        if (o->V <= ModelBrightestV) ++brightModel;
        EXPECT_LE(o->V, 20.0f);
        EXPECT_TRUE(o->classAssigned && o->luminosityAssigned && o->bvAssigned && o->ubAssigned) << o->name;
    }
    EXPECT_EQ(names.count("00283-00001"), 1u);
    EXPECT_EQ(names.count("00283-00002"), 1u);
    EXPECT_EQ(names.count("00283-00003"), 0u) << "outside the box";
    EXPECT_EQ(brightModel, 0) << "the model starts where the real catalog is complete";
    // The box holds its share of the region's count from V 10.5 to 20 (a
    // Poisson draw: within 5 standard deviations).
    const RegionRecord& r = Other();
    const double absB = std::fabs(starmodel::ToGalactic((r.lowRA + r.highRA) / 2, (r.lowDec + r.highDec) / 2).b);
    const double boxArea = (box.MaxRA - box.MinRA) * 15 * (std::sin(box.MaxDec * static_cast<double>(DegToRad)) -
                                                           std::sin(box.MinDec * static_cast<double>(DegToRad))) /
                           static_cast<double>(DegToRad);
    const double expected = starmodel::CountBetween(HighLatitudeAnchor, ModelBrightestV, 20, absB) * boxArea;
    EXPECT_GT(expected, 100);
    EXPECT_NEAR(model, expected, 5 * std::sqrt(expected));
    EXPECT_TRUE(tree.fakes.dialogs.messages.empty());

    // The finder shows model stars to its own limit only.
    ASSERT_EQ(sky.OpenField(FieldKind::Finder, {0.5, 1.0, 0.5, 7.0, 14}, 2452379.0L), FieldStatus::Opened);
    int finderModel = 0;
    sky.finder.objects.Reset();
    while (const FieldObject* o = sky.finder.objects.Next())
        if (IsModelName(o->name)) {
            ++finderModel;
            EXPECT_LE(o->V, tree.opts.finderMagLimit);
        }
    EXPECT_GT(finderModel, 0);
}

TEST_F(WholeSkyTest, TheSameRegionGivesTheSameStarsEveryTimeAndShallowDrawsAreItsBrightSlices) {
    const Bytes first = StarBytes(DrawModelStars(test::RegionOther, Other(), HighLatitudeAnchor, 20));
    const Bytes again = StarBytes(DrawModelStars(test::RegionOther, Other(), HighLatitudeAnchor, 20));
    ASSERT_GT(first.size(), 0u);
    EXPECT_TRUE(first == again);
    FaintStarCache cache;
    EXPECT_TRUE(StarBytes(cache.Stars(test::RegionOther, Other(), HighLatitudeAnchor, 20)) == first);

    // The finder's draw (to 11.5) is the first slice of the deep one, star for star.
    const std::vector<ModelStar> deep = DrawModelStars(test::RegionOther, Other(), HighLatitudeAnchor, 20);
    const std::vector<ModelStar> shallow = DrawModelStars(test::RegionOther, Other(), HighLatitudeAnchor, 11.5);
    ASSERT_FALSE(shallow.empty());
    for (const ModelStar& s : shallow) {
        EXPECT_LE(s.V, 11.5f);
        const auto same = std::find_if(deep.begin(), deep.end(), [&](const ModelStar& d) { return d.number == s.number; });
        ASSERT_NE(same, deep.end());
        EXPECT_TRUE(StarBytes({*same}) == StarBytes({s}));
    }
    // Another region draws other stars.
    EXPECT_FALSE(StarBytes(DrawModelStars(test::RegionOther + 1, Other(), HighLatitudeAnchor, 20)) == first);
    // Quasars too: the same every time, 3 a square degree.
    const auto q1 = DrawModelQuasars(test::RegionOther, Other()), q2 = DrawModelQuasars(test::RegionOther, Other());
    ASSERT_EQ(q1.size(), q2.size());
    for (std::size_t i = 0; i < q1.size(); ++i) EXPECT_EQ(q1[i].name, q2[i].name);
    EXPECT_NEAR(static_cast<double>(q1.size()), 3 * RegionArea(Other()), 4 * std::sqrt(3 * RegionArea(Other())));
}

TEST_F(WholeSkyTest, TheCacheKeepsWithinItsBudgetAndDropsTheRegionsUsedLongestAgo) {
    const std::size_t one = DrawModelStars(1, Other(), HighLatitudeAnchor, 20).size();
    ASSERT_GT(one, 1000u);
    FaintStarCache cache(one * 5 / 2);
    cache.Stars(1, Other(), HighLatitudeAnchor, 20);
    for (int n = 2; n <= 12; ++n) {
        cache.Stars(n, Other(), HighLatitudeAnchor, 20);
        EXPECT_LE(cache.heldStars(), cache.budget());
    }
    EXPECT_LT(cache.heldRegions(), 12u);
    // A dropped region comes back the same.
    EXPECT_TRUE(StarBytes(cache.Stars(1, Other(), HighLatitudeAnchor, 20)) ==
                StarBytes(DrawModelStars(1, Other(), HighLatitudeAnchor, 20)));
}

TEST_F(WholeSkyTest, ARegionOfTheMilkyWayStopsWhereItsStarNumbersRunOut) {
    // A rich field: 60 stars per magnitude per square degree at V 9.5 over 28
    // square degrees would make millions of stars to V 20.
    const RegionRecord plane{18.0, 18.5, 0.0, 7.5};
    const double limit = ModelFaintLimit(plane, 60);
    EXPECT_LT(limit, 20.0);
    EXPECT_GT(limit, ModelBrightestV);
    const std::vector<ModelStar> stars = DrawModelStars(4000, plane, 60, 20);
    EXPECT_LE(stars.size(), 99999u + 1000u) << "a Poisson draw about the limit's expected count";
    EXPECT_GT(stars.size(), 90000u);
    for (const ModelStar& s : stars) ASSERT_LE(s.V, static_cast<Single>(limit) + 1e-4f);
    // A high-latitude region reaches V 20.
    EXPECT_EQ(ModelFaintLimit(Other(), HighLatitudeAnchor), 20.0);
}

TEST_F(WholeSkyTest, AModelStarIsInNoFileAndCannotBeUpdated) {
    tree.opts.wholeSky = true;
    tree.opts.editMode = true;
    SkyCatalogs sky(tree.services, tree.opts);
    ASSERT_EQ(sky.OpenField(FieldKind::Instrument, box, 2452379.0L), FieldStatus::Opened);
    const FieldObject* model = nullptr;
    sky.instrument.objects.Reset();
    while (const FieldObject* o = sky.instrument.objects.Next())
        if (IsModelName(o->name)) {
            model = o;
            break;
        }
    ASSERT_NE(model, nullptr);
    const FieldObject copy = *model;
    EXPECT_FALSE(sky.instrument.UpdateStar(copy));
    ASSERT_FALSE(tree.fakes.dialogs.messages.empty());
    EXPECT_EQ(tree.fakes.dialogs.messages.back().caption, "Update Unsuccessful!");
}

}  // namespace
}  // namespace qnr
