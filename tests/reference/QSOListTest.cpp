// The quasar lists in their four orders and their report lines.
#include <gtest/gtest.h>

#include "reference/QSOList.h"
#include "reference/ReferenceFixture.h"

namespace qnr::reference {
namespace {

using test::Quasar;

// Tests the quasar report. QSOReport::Run reads the catalog written by the fixture and keeps the
// quasars to the magnitude limit in one of four sorted lists, emptying the other three. It then
// builds report lines whose columns depend on edit mode. QSODialogModel turns its fields into a
// QSOListRequest. The five fixture quasars are written in RA order, so ties in a sort key show
// whether file order is kept.
std::vector<std::string> QuasarNames(const QSOSortedList& list) {
    std::vector<std::string> out;
    for (const QuasarRecord& q : list.Entries()) out.push_back(q.name);
    return out;
}

class QSOListTest : public testing::Test {
protected:
    void SetUp() override {
        // File order (by RA): equal keys must keep it.
        tree.quasars({Quasar("A", 1.0, 5.0, 17.0f, 2.0f), Quasar("B", 2.0, -3.0, 16.0f, 0.5f),
                      Quasar("C", 2.0, -4.0, 18.0f, 2.0f), Quasar("D", 3.0, 0.0, 16.0f, 3.1f),
                      Quasar("E", 4.0, 0.0, 18.5f, 0.1f)});
        tree.opts.editMode = true;
    }
    // The limit comes first and then the sort. The default limit, 18, keeps A to D and drops E at
    // 18.5.
    QSOListRequest Request(std::uint8_t sort, Single limit = 18.0f) { return {limit, sort}; }

    test::ReferenceTree tree;
    QSOReport report{tree.services, tree.opts};
};

TEST_F(QSOListTest, FourOrdersToTheLimitWithEqualKeysInFileOrder) {
    // B and D tie at V 16, and A and C tie at Z 2.0, in both Z orders. B and C share 2.0 h and are
    // ordered by declination, so C at -4 comes before B at -3.
    const std::pair<std::uint8_t, std::vector<std::string>> orders[] = {
        {QSOByV, {"B", "D", "A", "C"}},
        {QSOByZUp, {"B", "A", "C", "D"}},
        {QSOByZDown, {"D", "A", "C", "B"}},
        {QSOByRA, {"A", "C", "B", "D"}},  // equal RA: the southern one first
    };
    for (const auto& [sort, names] : orders) {
        ASSERT_TRUE(report.Run(Request(sort)));
        EXPECT_EQ(QuasarNames(report.list(sort)), names) << int(sort);
        for (std::uint8_t other = 0; other < 4; ++other)
            if (other != sort) {
                EXPECT_TRUE(report.list(other).IsEmpty());
            }
    }
    // V equal to the limit is listed; the first line names the order and the faintest V.
    EXPECT_EQ(report.lines()[0], "4 QSOs to magnitude 18.00, sorted by RA(ascending).");
    ASSERT_TRUE(report.Run(Request(QSOByZDown)));
    EXPECT_EQ(report.lines()[0], "4 QSOs to magnitude 18.00, sorted by Z(descending).");
}

TEST_F(QSOListTest, EditModeLinesCarryZAndMarkedColours) {
    QuasarRecord q = Quasar("QSO 1", 12 + 29.0 / 60 + 6.7 / 3600, 2 + 3.0 / 60 + 9.0 / 3600, 12.86f, 0.158f);
    q.BV = 0.21f;
    q.UB = -0.85f;
    q.bvAssigned = 0;
    q.ubAssigned = 1;
    // The edit-mode line shows Z with three decimals, then V, B-V and U-B, and an assigned colour
    // is set in parentheses. Without edit mode the line ends after V.
    EXPECT_EQ(QSOLine(q, true), "QSO 1             12 29 06.7   +02 03 09   0.158   12.86   +0.21   (-0.85)  ");
    EXPECT_EQ(QSOLine(q, false), "QSO 1             12 29 06.7   +02 03 09   12.86  ");

    ASSERT_TRUE(report.Run(Request(QSOByV)));
    EXPECT_EQ(report.caption(), "Zarn QSO Data");
    EXPECT_EQ(report.reportName(), "QSO Data");
    EXPECT_EQ(report.lines()[2], "\"(...)\" indicates an assigned mean color.");
    EXPECT_EQ(report.lines()[4], "Name/ID           Right Ascn. Declination    Z       V      B-V      U-B   ");
    EXPECT_EQ(report.firstEntryLine(), 6);
}

TEST_F(QSOListTest, OutsideEditModeOnlyByMagnitudeWithoutColours) {
    tree.opts.editMode = false;
    QSOListRequest request{0, QSOByZDown};
    QSODialogModel dialog;
    // A limit of 0 is shown as 20.00. Outside edit mode the sort is forced to V and its control
    // disabled, so the Z-descending request becomes a magnitude sort. Limit 20 lists all five
    // quasars, the faintest at 18.5.
    dialog.Activate(request, false);
    EXPECT_EQ(dialog.magnitude, "20.00");
    EXPECT_EQ(dialog.sortIndex, QSOByV);
    EXPECT_FALSE(dialog.sortEnabled);
    ASSERT_TRUE(dialog.Ok(tree.fakes.dialogs, request));
    ASSERT_TRUE(report.Run(request));
    EXPECT_EQ(report.lines()[0], "5 QSOs to magnitude 18.50, sorted by magnitude.");
    EXPECT_EQ(report.lines()[3], "Name/ID           Right Ascn. Declination    V   ");
    EXPECT_EQ(report.firstEntryLine(), 5);

    dialog.magnitude = "bright";
    EXPECT_FALSE(dialog.Ok(tree.fakes.dialogs, request));
    EXPECT_EQ(tree.fakes.dialogs.shown().back(), "Numeric Error!|Invalid Magnitude Limit");
}

TEST_F(QSOListTest, HotListTakesTheEntryOfTheListTheReportWasBuiltFrom) {
    report.SetHotList(&tree.hotList);
    ASSERT_TRUE(report.Run(Request(QSOByZUp)));
    // The fourth entry by rising Z is D, at 3.1.
    report.SelectLine(report.firstEntryLine() + 3);
    ASSERT_TRUE(report.AddToCurrentHotList());
    EXPECT_EQ(tree.hotList.Entries().back().identifier, "D");

    // The catalog gone: the lines stay, the entries are gone.
    tree.services.files->removeFile(tree.opts.programFolder + tree.opts.qsoCatalog);
    tree.fakes.dialogs.clear();
    EXPECT_FALSE(report.Run(Request(QSOByV)));
    EXPECT_EQ(tree.fakes.dialogs.messages.back().caption, "QSO Catalog File Error!");
    EXPECT_FALSE(report.lines().empty());
    report.SelectLine(report.firstEntryLine());
    EXPECT_FALSE(report.AddToCurrentHotList());
}

}  // namespace
}  // namespace qnr::reference
