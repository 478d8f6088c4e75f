// The cluster dialog's field check, the star query and the cluster report.
#include <gtest/gtest.h>

#include <cmath>

#include "reference/ClstrDlg.h"
#include "reference/ReferenceFixture.h"

namespace qnr::reference {
namespace {

using test::ReferenceTree;

// Tests the cluster dialog's field check, the star query and the cluster report. Fields builds a
// dialog model by activating it from a request with a name and position, then sets the diameter,
// the limit magnitude and the instructor listing. Accept reports the first bad field as one "Input
// Error!" message, or else fills a request with a query box. QueryClusterStars reads the tree's
// catalog into ClusterStars, which keeps one list per sort order. ClusterReport formats the list
// of the order the request names and hands those stars to a hot list.
ClusterDialogModel Fields(const std::string& name, double ra, double dec, const std::string& diameter,
                          const std::string& magnitude = "20") {
    ClusterDialogModel m;
    ClusterRequest r;
    r.name = name;
    r.ra = ra;
    r.dec = dec;
    m.Activate(r, true, false);
    m.diameter = diameter;
    m.magnitude = magnitude;
    m.typeIndex = ListingInstructor;
    return m;
}

std::vector<std::string> StarNames(const ClusterStarList& list) {
    std::vector<std::string> out;
    for (const FieldObject& o : list.Entries()) out.push_back(o.name);
    return out;
}

TEST(ClusterDialog, ActivationShowsTheRequestAndStudentsGetTheFindingList) {
    ClusterRequest r;
    r.name = "NGC 2682";
    r.ra = 8.855;
    r.dec = -0.5;
    r.diameter = 25;
    r.listingType = ListingInstructor;
    r.sort = SortByRA;
    ClusterDialogModel m;
    // With flags (false, true), Activate forces the student listing and disables its control,
    // while the coordinate box stays enabled. With (true, false) below, the instructor listing
    // stays chosen and its control is enabled.
    m.Activate(r, false, true);
    EXPECT_EQ(m.magnitude, "20.0");  // a limit of 0 is shown as 20
    // The diameter is shown with one decimal, and -0.5 degrees shows its sign on "-0".
    EXPECT_EQ(m.diameter, "25.0");
    EXPECT_EQ(m.coords.decDeg, "-0");
    EXPECT_EQ(m.typeIndex, ListingStudent);
    EXPECT_FALSE(m.typeEnabled);
    EXPECT_TRUE(m.coordBoxEnabled);
    EXPECT_EQ(m.sortIndex, SortByRA);
    // UseTelescope loads 16.5 h as 16h 30m and makes the coordinates read-only.
    m.UseTelescope(16.5, 36.25);
    EXPECT_EQ(m.coords.raHr, "16");
    EXPECT_EQ(m.coords.raMin, "30");
    EXPECT_TRUE(m.coordsReadOnly);
    m.Activate(r, true, false);
    EXPECT_EQ(m.typeIndex, ListingInstructor);
    EXPECT_TRUE(m.typeEnabled);
}

TEST(ClusterDialog, FieldCheckMessagesAndTheBoxAcrossZeroHours) {
    test::FakeDialogs dialogs;
    // Each case holds one bad field. 24h 0m 1s lies past 24 hours, -91 lies past the south pole,
    // and 240.1 and -5 fall outside the diameter range.
    const std::pair<ClusterDialogModel, const char*> faults[] = {
        {Fields("a", 1, 1, "wide"), "Diameter is Invalid!"},
        {Fields("a", 1, 1, "10", "faint"), "Magnitude Limit is Invalid!"},
        {[] {
             auto m = Fields("a", 1, 1, "10");
             m.coords = {"24", "0", "1", "0", "0", "0"};
             return m;
         }(),
         "Right Ascension is Invalid!"},
        {[] {
             auto m = Fields("a", 1, 1, "10");
             m.coords.decDeg = "-91";
             return m;
         }(),
         "Declination is Invalid!"},
        {Fields("a", 1, 1, "0"), "Cluster Diameter is Zero!"},
        // Wider than the query can read (1200' once gave one message per region over).
        {Fields("a", 1, 1, "1200"), "Diameter is Invalid!\r\n\r\nRange: 0 - 240 arcminutes"},
        {Fields("a", 1, 1, "240.1"), "Diameter is Invalid!\r\n\r\nRange: 0 - 240 arcminutes"},
        {Fields("a", 1, 1, "-5"), "Diameter is Invalid!\r\n\r\nRange: 0 - 240 arcminutes"},
    };
    for (const auto& [model, text] : faults) {
        dialogs.clear();
        ClusterRequest r;
        EXPECT_FALSE(model.Accept(dialogs, r)) << text;
        EXPECT_EQ(dialogs.shown(), std::vector<std::string>{std::string("Input Error!|") + text});
    }

    ClusterRequest r;
    dialogs.clear();
    // A diameter of exactly 240 is accepted without any message.
    ASSERT_TRUE(Fields("widest", 1, 1, "240").Accept(dialogs, r));
    EXPECT_TRUE(dialogs.messages.empty());
    // The half box is 60 × 1.1 / 60 = 1.1 degrees, which gives the declination limits ±1.1. In RA
    // this is 1.1 / 15 = 0.07333 h at declination 0, so the lower limit wraps from 0.05 to
    // 23.97667 and lies above MaxRA, 0.12333. The default magnitude "20" gives LimitMag 20.
    ASSERT_TRUE(Fields("edge", 0.05, 0, "60").Accept(dialogs, r));
    EXPECT_NEAR(r.limits.MinRA, 23.97667, 1e-5);
    EXPECT_NEAR(r.limits.MaxRA, 0.12333, 1e-5);
    EXPECT_NEAR(r.limits.MinDec, -1.1, 1e-12);
    EXPECT_NEAR(r.limits.MaxDec, 1.1, 1e-12);
    EXPECT_EQ(r.limits.LimitMag, 20.0f);
    EXPECT_EQ(r.listingType, ListingInstructor);

    // Mended: at a pole the box divided by cos 90 = 0.
    ASSERT_TRUE(Fields("pole", 3, 90, "30").Accept(dialogs, r));
    EXPECT_EQ(r.limits.MinRA, 0);
    EXPECT_EQ(r.limits.MaxRA, 24);
    EXPECT_NEAR(r.limits.MinDec, 89.45, 1e-12);
}

TEST(ClusterReportLines, StarLinesOfBothListings) {
    FieldObject s;
    s.name = "00282-01234";
    s.ra = 8 + 51.0 / 60 + 18.0 / 3600;
    s.dec = 11.8;
    s.V = 10.55f;
    s.BV = 0.65f;
    s.UB = -0.12f;
    s.spType = ParseSpType("G2V");
    // The student line ends after V. The instructor line adds signed B-V and U-B and then the
    // spectral type text.
    EXPECT_EQ(ClusterStarLine(s, ListingStudent), "00282-01234       08 51 18.0   +11 48 00   10.55  ");
    EXPECT_EQ(ClusterStarLine(s, ListingInstructor),
              "00282-01234       08 51 18.0   +11 48 00   10.55  +0.65  -0.12  " + SpTypeText(s.spType));
    // With U-B and luminosity both marked as assigned, the U-B column is left blank and no
    // spectral type is shown.
    s.ubAssigned = true;
    s.luminosityAssigned = true;
    EXPECT_EQ(ClusterStarLine(s, ListingInstructor),
              "00282-01234       08 51 18.0   +11 48 00   10.55  +0.65         ");
}

class ClusterQueryTest : public testing::Test {
protected:
    ClusterRequest Request(std::uint8_t sort) {
        // The tree's test cluster is queried with a 60' diameter. The sort index is set before
        // Accept so that the request carries it.
        ClusterDialogModel m = Fields("NGC 9999 (Test)", test::ClusterRa, test::ClusterDec, "60");
        m.sortIndex = sort;
        ClusterRequest r;
        EXPECT_TRUE(m.Accept(tree.fakes.dialogs, r));
        return r;
    }
    ReferenceTree tree;
    ClusterStars stars;
};

TEST_F(ClusterQueryTest, ListsMeasuredStarsWithinOneDiameterInTheChosenOrder) {
    const ClusterRequest byV = Request(SortByV);
    ASSERT_TRUE(QueryClusterStars(tree.services, tree.opts, byV, stars));
    // 50' in, 61' out although inside the box; the assigned B-V never.
    EXPECT_EQ(StarNames(stars.byV), (std::vector<std::string>{"00285-00020", "00285-00010", "00285-00050"}));
    // faintestV is the faintest V in the list. A by-V request fills only byV and leaves byRA
    // empty.
    EXPECT_EQ(stars.faintestV, 14.0f);
    EXPECT_TRUE(stars.byRA.IsEmpty());

    ASSERT_TRUE(QueryClusterStars(tree.services, tree.opts, Request(SortByRA), stars));
    EXPECT_EQ(StarNames(stars.byRA).front(), "00285-00050");
    EXPECT_EQ(stars.byV.Count(), 3);  // the other list keeps its stars

    ClusterReport report(tree.services, tree.opts, stars);
    report.Fill(byV);
    const auto& lines = report.lines();
    EXPECT_EQ(report.caption(), "Zarn Cluster Data");
    EXPECT_EQ(lines[0], "Cluster Name/ID: NGC 9999 (Test)");
    EXPECT_EQ(lines[1], "3 Stars to magnitude 14.00");
    EXPECT_EQ(lines[3], "List sorted by apparent magnitude (V).");
    EXPECT_EQ(lines[8], "Name/ID           Right Ascn. Declination    V     B-V    U-B    Sp     ");
    EXPECT_EQ(lines[9].size(), 39u);
    EXPECT_EQ(report.firstEntryLine(), 10);
    EXPECT_EQ(report.lastEntryLine(), 12);
    EXPECT_EQ(lines[12].substr(0, 11), "00285-00050");
    EXPECT_EQ(lines[12].substr(50, 9), "+0.65    ");  // its U-B is assigned: 7 blanks
}

TEST_F(ClusterQueryTest, ReportHandsStarsOfItsOwnListToTheHotList) {
    ClusterRequest byV = Request(SortByV);
    ASSERT_TRUE(QueryClusterStars(tree.services, tree.opts, byV, stars));
    ClusterReport report(tree.services, tree.opts, stars);
    report.SetHotList(&tree.hotList);
    report.Fill(byV);
    // Another query by RA afterwards does not change what the report hands over.
    ASSERT_TRUE(QueryClusterStars(tree.services, tree.opts, Request(SortByRA), stars));
    // The report was filled from byV, so its first entry line is still the brightest star after
    // the later by-RA query.
    report.SelectLine(report.firstEntryLine());
    ASSERT_TRUE(report.AddToCurrentHotList());
    EXPECT_EQ(tree.hotList.Entries().back().identifier, "00285-00020");

    tree.fakes.dialogs.clear();
    // The queued No answers the prompt about the unsaved hot list. The new list takes the cluster
    // name up to its parenthesis and receives all three stars.
    tree.fakes.dialogs.script({platform::Answer::No});
    report.EntireList();
    EXPECT_EQ(tree.hotList.currentPath(), tree.opts.usersFolder + "NGC 9999.HTL");
    EXPECT_EQ(tree.hotList.Count(), 3);
    EXPECT_EQ(tree.fakes.dialogs.shown().back(),
              "New Hot List Created|All stars from cluster NGC 9999 (Test) placed in Hot List");
}

TEST_F(ClusterQueryTest, AnEmptyBoxSaysSoAndLeavesNoOldStars) {
    ClusterRequest r = Request(SortByV);
    ASSERT_TRUE(QueryClusterStars(tree.services, tree.opts, r, stars));
    // A 0.1-degree box at 0.25 h, +6.5 degrees holds no catalog star. The query fails with one
    // message giving the field parameters, clears byV, and resets faintestV to -2.
    r.limits = MakeFieldLimits(0.25, 6.5, 0.1, 20.0f);
    tree.fakes.dialogs.clear();
    EXPECT_FALSE(QueryClusterStars(tree.services, tree.opts, r, stars));
    ASSERT_EQ(tree.fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(tree.fakes.dialogs.messages[0].caption, "No Stars Found in Field!");
    EXPECT_EQ(tree.fakes.dialogs.messages[0].text.rfind("Possible Error in Field Parameters:\r\n\r\nMinRA: ", 0), 0u);
    EXPECT_TRUE(stars.byV.IsEmpty());
    EXPECT_EQ(stars.faintestV, -2.0f);
}

}  // namespace
}  // namespace qnr::reference
