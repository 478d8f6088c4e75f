// "Catalog Object": the values shown, the Test Mode corrections and the
// write-back into the star catalog.
#include <gtest/gtest.h>

#include "astro/StringUt.h"
#include "catalogs/Star_Cat.h"
#include "reference/ReferenceFixture.h"
#include "reference/StDatDlg.h"

namespace qnr::reference {
namespace {

FieldObject CatalogStar() {
    FieldObject o;
    o.name = "00285-00010";
    o.ra = test::ClusterRa;
    o.dec = test::ClusterDec;
    o.V = NoMagnitude;
    o.BV = 0.65f;
    o.UB = 0.12f;
    o.bvAssigned = true;
    o.luminosityAssigned = true;
    o.spType = ParseSpType("G2V");
    return o;
}

TEST(RefInfo, StarQuasarAndGalaxyDisplays) {
    RefInfoModel m;
    m.SetObject(CatalogStar(), false, false);
    EXPECT_EQ(m.type, "Star");
    EXPECT_EQ(m.mag, "");  // V 30: no value
    EXPECT_EQ(m.bv, "0.650");
    EXPECT_TRUE(m.bvLamp.lit);
    EXPECT_FALSE(m.ubLamp.lit);
    EXPECT_TRUE(m.spLamp.lit);
    EXPECT_EQ(m.spLamp.colour, LampColour::Yellow);  // only the luminosity class is assigned
    EXPECT_EQ(m.spLabel, "Spectral Type:");
    EXPECT_FALSE(m.zEnabled);
    EXPECT_TRUE(m.readOnly);
    EXPECT_FALSE(m.updateEnabled);

    FieldObject q = CatalogStar();
    q.kind = KindQuasar;
    q.Z = 0.158f;
    m.SetObject(q, true, true);
    EXPECT_EQ(m.type, "Non-Stellar");
    EXPECT_TRUE(m.typeMagenta);
    EXPECT_EQ(m.z, "0.158");
    EXPECT_EQ(m.sp, "Redshifted QSO");
    EXPECT_EQ(m.bvLamp.colour, LampColour::Grey);
    EXPECT_FALSE(m.colourFieldsEnabled);
    EXPECT_FALSE(m.readOnly);

    GalaxyEntry g;
    g.name = "NGC 4486";
    g.magnitude = 8.63f;
    g.major = 8.3f;
    g.minor = 6.6f;
    g.spare = 0.00428f;
    m.SetGalaxy(g, false, true);
    EXPECT_EQ(m.type, "Galaxy");
    EXPECT_EQ(m.size, "8.3x6.6");
    EXPECT_EQ(m.z, SciStr(0.00428f, 4));
    EXPECT_EQ(m.spLabel, "Galaxy Type:");
}

// Mended: Update was offered for quasars, asteroids and galaxies, which are
// not in the star catalog.
TEST(RefInfo, UpdateIsOfferedOnlyForCatalogStarsOfTheTelescopeView) {
    RefInfoModel m;
    const std::pair<std::uint8_t, bool> kinds[] = {
        {KindStar, true}, {KindQuasar, false}, {KindAsteroid, false}, {KindGalaxy, false}};
    for (const auto& [kind, offered] : kinds) {
        FieldObject o = CatalogStar();
        o.kind = kind;
        m.SetObject(o, false, true);
        m.Edited();
        EXPECT_EQ(m.updateEnabled, offered) << int(kind);
    }
    m.SetObject(CatalogStar(), true, true);
    m.Edited();
    EXPECT_FALSE(m.updateEnabled);
    m.SetGalaxy(GalaxyEntry{}, false, true);
    m.Edited();
    EXPECT_FALSE(m.updateEnabled);
}

TEST(RefInfo, TakingValuesClearsTheFlagsOfWhatChanged) {
    test::FakeDialogs dialogs;
    RefInfoModel m;
    m.SetObject(CatalogStar(), false, true);
    m.bv = "0.650";  // retyped: still assigned
    m.ub = "0.121";  // changed
    m.sp = "";
    EXPECT_EQ(m.Ok(dialogs), RefResult::Ok);
    EXPECT_EQ(m.object().V, NoMagnitude);  // left empty: still no value
    EXPECT_TRUE(m.object().bvAssigned);
    EXPECT_EQ(m.object().UB, 0.121f);
    EXPECT_FALSE(m.object().ubAssigned);
    EXPECT_EQ(m.object().spType, 0);
    EXPECT_TRUE(m.object().luminosityAssigned);  // clearing the type leaves the flags

    m.SetObject(CatalogStar(), false, true);
    m.bv = "0.651";
    m.sp = "K0III";
    ASSERT_EQ(m.Ok(dialogs), RefResult::Ok);
    EXPECT_FALSE(m.object().bvAssigned);
    EXPECT_EQ(m.object().spType, ParseSpType("K0III"));
    EXPECT_FALSE(m.object().luminosityAssigned);

    // In the finder view nothing is taken, even in Test Mode.
    m.SetObject(CatalogStar(), true, true);
    m.mag = "nonsense";
    EXPECT_EQ(m.Ok(dialogs), RefResult::Ok);
    EXPECT_TRUE(dialogs.messages.empty());
}

class RefInfoUpdateTest : public testing::Test {
protected:
    InstrumentStarRecord Stored() {
        const auto records = DecodeInstrumentStars(test::ReadAll(tree.opts.instrumentCatalogFolder + "GSC/N0000/0285.BIN"));
        return records.at(0);
    }
    std::function<bool(const FieldObject&)> Writer() {
        return [this](const FieldObject& o) {
            ++writes;
            GSCRgnsTblObj table(tree.services, tree.opts);
            GSCFieldObj field(tree.services, tree.opts, table);
            return field.UpdateStar(o);
        };
    }
    test::ReferenceTree tree;
    int writes = 0;
};

// Mended: an input error used to go on to the catalog write with the values
// taken before it.
TEST_F(RefInfoUpdateTest, AnInputErrorStopsBeforeTheCatalog) {
    RefInfoModel m;
    m.SetObject(CatalogStar(), false, true);
    const std::pair<std::function<void(RefInfoModel&)>, const char*> faults[] = {
        {[](RefInfoModel& r) { r.ub = "x"; }, "Non-Numeric Value!"},
        {[](RefInfoModel& r) { r.sp = "Q9Z"; }, "Input Error!"},
    };
    for (const auto& [spoil, caption] : faults) {
        m.SetObject(CatalogStar(), false, true);
        m.mag = "9.5";
        spoil(m);
        tree.fakes.dialogs.clear();
        EXPECT_EQ(m.Update(tree.fakes.dialogs, Writer()), RefResult::StayOpen);
        ASSERT_EQ(tree.fakes.dialogs.messages.size(), 1u) << caption;
        EXPECT_EQ(tree.fakes.dialogs.messages[0].caption, caption);
    }
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(Stored().V, 12000);
}

TEST_F(RefInfoUpdateTest, ConfirmedUpdateWritesTheStarAndAsksOnlyOnce) {
    RefInfoModel m;
    m.SetObject(CatalogStar(), false, true);
    m.mag = "11.25";
    m.bv = "0.70";
    tree.fakes.dialogs.script({platform::Answer::Cancel});
    EXPECT_EQ(m.Update(tree.fakes.dialogs, Writer()), RefResult::Ok);
    EXPECT_EQ(tree.fakes.dialogs.messages.back().caption, "Update Master File?");
    EXPECT_EQ(writes, 0);

    tree.fakes.dialogs.clear();
    tree.fakes.dialogs.script({platform::Answer::OK});
    EXPECT_EQ(m.Update(tree.fakes.dialogs, Writer()), RefResult::Updated);
    EXPECT_TRUE(m.confirmed());
    const InstrumentStarRecord r = Stored();
    EXPECT_EQ(r.V, 11250);
    EXPECT_EQ(r.BV, 700);
    EXPECT_EQ(r.flags & StarBVAssigned, 0);

    tree.fakes.dialogs.clear();
    m.mag = "11.30";
    EXPECT_EQ(m.Update(tree.fakes.dialogs, Writer()), RefResult::Updated);
    EXPECT_TRUE(tree.fakes.dialogs.messages.empty());
    EXPECT_EQ(Stored().V, 11300);
}

}  // namespace
}  // namespace qnr::reference
