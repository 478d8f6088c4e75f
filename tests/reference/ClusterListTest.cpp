// The cluster list file, its lines and the list window's commands.
#include <gtest/gtest.h>

#include "reference/ClstrLst.h"
#include "reference/ReferenceFixture.h"

namespace qnr::reference {
namespace {

using test::Cluster;
using test::ReferenceTree;

// Tests the cluster list file, its display lines and ClusterListModel, the list window's model.
// The encoding uses fixed 86-byte records, and coordinates are typed as text in CoordinateFields.
// The model reads the list file, keeps its entries sorted by right ascension behind five heading
// lines, and offers edit, delete, undo, save, close, hot-list, search and print. Before each test
// the fixture writes a two-cluster CLUSTERS.DAT into the program folder and attaches the tree's
// hot list. Answers to dialogs and file choosers are queued on the fakes before the call that asks
// for them, and Saved decodes a written file back into names.
std::vector<std::string> ClusterNames(const std::vector<ClusterEntry>& entries) {
    std::vector<std::string> out;
    for (const ClusterEntry& e : entries) out.push_back(e.name);
    return out;
}

TEST(ClusterFile, RecordsAre86BytesInListOrderAndDamagedFilesAreRefused) {
    const std::vector<ClusterEntry> entries = {Cluster("NGC 2682 (M67)", 8.855, 11.8, 25, "old open cluster"),
                                               Cluster("NGC 6205 (M13)", 16.6949, 36.4613, 20, "globular")};
    // Each entry takes one ClusterRecordSize record. Byte 0 holds the name's length (14 for "NGC
    // 2682 (M67)") and byte 45 the notes' length (16 for "old open cluster"). Decoding must give
    // back entries equal to the ones encoded.
    const Bytes bytes = EncodeClusterList(entries);
    ASSERT_EQ(bytes.size(), 2 * ClusterRecordSize);
    EXPECT_EQ(bytes[0], 14);  // the name's length byte
    EXPECT_EQ(bytes[45], 16);  // the notes' length byte at offset 45
    auto back = DecodeClusterList(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, entries);

    // Decoding refuses a buffer three bytes short of whole records and a record whose right
    // ascension is 25 hours. An empty buffer decodes to a valid, empty list.
    Bytes cut(bytes.begin(), bytes.end() - 3);
    EXPECT_FALSE(DecodeClusterList(cut));
    Bytes offSky = EncodeClusterList({Cluster("bad", 25.0, 0, 10)});
    EXPECT_FALSE(DecodeClusterList(offSky));
    EXPECT_TRUE(DecodeClusterList({}));
}

TEST(ClusterFile, LineLayoutAndHotListNames) {
    // 8h 51m 18s and 11.8 degrees (11° 48') are laid out after a 25-column name, with the diameter
    // right-aligned and the notes last.
    EXPECT_EQ(ClusterLine(Cluster("NGC 2682", 8 + 51.0 / 60 + 18.0 / 3600, 11.8, 30, "M67")),
              "NGC 2682                 08 51 18.0   +11 48 00      30    M67");
    // 0.5 hours is 00 30 00.0, and -0.5 degrees keeps its minus sign even though the degrees are
    // 00. Empty notes leave the line ending in blanks.
    EXPECT_EQ(ClusterLine(Cluster("South", 0.5, -0.5, 5)).substr(25), "00 30 00.0   -00 30 00       5    ");

    // HotListNameOf keeps the text before a parenthesised part without the space before it. A
    // blank name, an empty name, or one with nothing before the parentheses becomes "Cluster".
    const std::pair<const char*, const char*> names[] = {
        {"NGC 2682 (M67)", "NGC 2682"}, {"M13", "M13"}, {"  ", "Cluster"}, {"(M67)", "Cluster"}, {"", "Cluster"}};
    for (const auto& [name, list] : names) EXPECT_EQ(HotListNameOf(name), list) << name;
}

TEST(ClusterFile, CoordinateFieldsReadAndShowTheSignOnTheDegrees) {
    struct Row {
        const char *h, *m, *s;
        std::optional<double> ra;
    };
    // Right ascension accepts exactly 24 hours but refuses 24h 0m 1s. It reads 8 51 18.00 as 8.855
    // and refuses non-numeric or negative hours.
    const Row ras[] = {{"24", "0", "0", 24.0}, {"24", "0", "1", std::nullopt}, {"8", "51", "18.00", 8.855},
                       {"x", "0", "0", std::nullopt}, {"-1", "0", "0", std::nullopt}};
    for (const Row& r : ras) {
        CoordinateFields c{r.h, r.m, r.s, "0", "0", "0"};
        const auto ra = c.Ra();
        ASSERT_EQ(ra.has_value(), r.ra.has_value()) << r.h << " " << r.s;
        if (ra) {
            EXPECT_NEAR(*ra, *r.ra, 1e-12);
        }
    }
    // The sign is read from the degrees text, so "-0" with 30' gives -0.5 and "0" gives +0.5. 90°
    // 0' 1" lies past the pole and is refused.
    CoordinateFields minus{"0", "0", "0", "-0", "30", "0"};
    EXPECT_DOUBLE_EQ(*minus.Dec(), -0.5);
    CoordinateFields plus{"0", "0", "0", "0", "30", "0"};
    EXPECT_DOUBLE_EQ(*plus.Dec(), 0.5);
    CoordinateFields beyond{"0", "0", "0", "90", "0", "1"};
    EXPECT_FALSE(beyond.Dec());

    CoordinateFields shown;
    // Load writes the RA seconds with two decimals and the declination seconds with one. It writes
    // "-0" degrees for -0.5, so reading the fields back keeps the sign.
    shown.Load(8.855, -0.5);
    EXPECT_EQ(shown.raHr, "8");
    EXPECT_EQ(shown.raMin, "51");
    EXPECT_EQ(shown.raSec, "18.00");
    EXPECT_EQ(shown.decDeg, "-0");
    EXPECT_EQ(shown.decMin, "30");
    EXPECT_EQ(shown.decSec, "0.0");
}

class ClusterListTest : public testing::Test {
protected:
    void SetUp() override {
        // M13 is written before M67, against right-ascension order, so a sorted load can be seen.
        tree.clusterFile(tree.opts.programFolder, {Cluster("NGC 6205 (M13)", 16.6949, 36.4613, 20, "globular"),
                                                   Cluster("NGC 2682 (M67)", 8.855, 11.8, 25, "open")});
        model.SetHotList(&tree.hotList);
    }
    std::vector<std::string> Saved(const std::string& path) {
        auto entries = DecodeClusterList(test::ReadAll(path));
        return entries ? ClusterNames(*entries) : std::vector<std::string>{"damaged"};
    }

    ReferenceTree tree;
    ClusterListModel model{tree.services, tree.opts};
};

TEST_F(ClusterListTest, LoadsInRightAscensionOrderWithHeadingLines) {
    ASSERT_TRUE(model.EnsureLoaded());
    EXPECT_EQ(model.path(), tree.opts.programFolder + "CLUSTERS.DAT");
    const auto lines = model.Lines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5], "Name/ID                  Right Ascn. Declination   Diam(') Notes ");
    EXPECT_EQ(lines[6].size(), 47u);
    EXPECT_EQ(lines[7].substr(0, 14), "NGC 2682 (M67)");
    EXPECT_EQ(lines[8].substr(0, 14), "NGC 6205 (M13)");
    EXPECT_EQ(model.lastEntryLine(), 8);
    EXPECT_TRUE(model.saved());
}

// The whole sky's clusters join the list when it is first read, only with
// the option on, each once; the list stays saved (they come with it).
TEST_F(ClusterListTest, WholeSkyClustersJoinTheListOnlyWithTheOption) {
    // The whole-sky file repeats M67 and adds M45, but a model without the option loads only the
    // two clusters of the list file.
    tree.write(tree.opts.programFolder + WholeSkyClusterList,
               EncodeClusterList({Cluster("NGC 2682 (M67)", 8.855, 11.8, 30, "open"),
                                  Cluster("Melotte 22 (M45)", 3.7833, 24.1167, 110, "Pleiades")}));
    ASSERT_TRUE(model.EnsureLoaded());
    EXPECT_EQ(model.Count(), 2);

    tree.opts.wholeSky = true;
    // The option takes effect in a new model's first load. M45 joins the list, M67 is not added a
    // second time, and there are 3 entries on 10 lines.
    ClusterListModel whole(tree.services, tree.opts);
    ASSERT_TRUE(whole.EnsureLoaded());
    const auto lines = whole.Lines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[7].substr(0, 16), "Melotte 22 (M45)");
    EXPECT_EQ(lines[8].substr(0, 14), "NGC 2682 (M67)");
    EXPECT_EQ(lines[9].substr(0, 14), "NGC 6205 (M13)");
    EXPECT_TRUE(whole.saved());
}

// Mended: adding before the list was ever shown used to skip the file, and
// the next save wrote the new entry alone over it.
TEST_F(ClusterListTest, AddBeforeTheListWasShownReadsTheFileFirstSoSaveKeepsIt) {
    // Add on a model that was never loaded reads the file first. NGC 4755, at 12.89 h, therefore
    // lands at index 1 between M67 and M13, and the list becomes unsaved.
    const int index = model.Add(Cluster("NGC 4755", 12.894, -60.36, 10));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(model.saved());
    const std::string users = tree.opts.usersFolder + "CLUSTERS.DAT";
    // Save asks the chooser, offering CLUSTERS.DAT as the default name. The queued answer sends
    // all three entries to the users folder.
    tree.chooser.answers.push_back(users);
    ASSERT_TRUE(model.Save());
    EXPECT_EQ(tree.chooser.asked.back().defaultName, "CLUSTERS.DAT");
    EXPECT_EQ(Saved(users), (std::vector<std::string>{"NGC 2682 (M67)", "NGC 4755", "NGC 6205 (M13)"}));
    EXPECT_TRUE(model.saved());

    // Reopened: the users folder's list comes first.
    ClusterListModel again(tree.services, tree.opts);
    ASSERT_TRUE(again.EnsureLoaded());
    // The reopened model's path is the users-folder file and no longer the program-folder copy.
    EXPECT_EQ(again.path(), users);
    EXPECT_EQ(again.Count(), 3);
}

// Mended: an edited right ascension used to leave the entry out of order.
TEST_F(ClusterListTest, EditMovesTheEntryToItsRightAscensionAndUndoPutsItBack) {
    ASSERT_TRUE(model.EnsureLoaded());
    model.SelectLine(7);  // M67
    // EditSelection hands the lambda a dialog model loaded from the selected entry, and the
    // lambda's result, here Ok's, decides whether the edit is kept.
    ASSERT_TRUE(model.EditSelection([this](ClusterEntryModel& m) {
        EXPECT_EQ(m.diameter, "25");
        m.coords.raHr = "18";
        m.notes = "moved";
        return m.Ok(tree.fakes.dialogs);
    }));
    // Moving M67 to 18 hours puts it after M13 at 16.69 h, and the selection follows it to index
    // 1.
    EXPECT_EQ(ClusterNames(model.Entries()), (std::vector<std::string>{"NGC 6205 (M13)", "NGC 2682 (M67)"}));
    EXPECT_EQ(model.selected(), 1);
    EXPECT_FALSE(model.saved());
    EXPECT_TRUE(model.undoEnabled());
    // A cluster added in between moves the edited entry; undo still finds it.
    model.Add(Cluster("NGC 104", 0.4, -72.1, 50));
    // NGC 104, at 0.4 h, takes index 0. Undo must then find M67 at its new index and restore its
    // old position and its "open" notes, after which undo is disabled.
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(ClusterNames(model.Entries()),
              (std::vector<std::string>{"NGC 104", "NGC 2682 (M67)", "NGC 6205 (M13)"}));
    EXPECT_EQ(model.Entries()[1].notes, "open");
    EXPECT_FALSE(model.undoEnabled());
}

TEST_F(ClusterListTest, EntryDialogChecksItsFieldsAndRoundsTheDiameter) {
    ClusterEntryModel m;
    // A diameter of 25.4 is shown rounded as "25", and Ok stores 25.0.
    m.Load(Cluster("M67", 8.855, 11.8, 25.4f));
    EXPECT_EQ(m.diameter, "25");
    const std::pair<std::function<void(ClusterEntryModel&)>, const char*> faults[] = {
        {[](ClusterEntryModel& e) { e.diameter = "wide"; }, "Diameter is Invalid!"},
        {[](ClusterEntryModel& e) { e.coords.raMin = "?"; }, "Right Ascension is Invalid!"},
        {[](ClusterEntryModel& e) { e.coords.decDeg = "95"; }, "Declination is Invalid!"},
        {[](ClusterEntryModel& e) { e.diameter = "0"; }, "Cluster Diameter is Zero!"},
        {[](ClusterEntryModel& e) { e.diameter = "1200"; }, "Diameter is Invalid!\r\n\r\nRange: 0 - 240 arcminutes"},
    };
    // Each case spoils one field of a copy of the valid model. Ok must refuse it and show exactly
    // one "Input Error!" message with the case's text. Zero has its own text, and 1200 lies above
    // the 240' range.
    for (const auto& [spoil, text] : faults) {
        ClusterEntryModel bad = m;
        spoil(bad);
        tree.fakes.dialogs.clear();
        EXPECT_FALSE(bad.Ok(tree.fakes.dialogs));
        EXPECT_EQ(tree.fakes.dialogs.shown(), std::vector<std::string>{std::string("Input Error!|") + text});
    }
    ASSERT_TRUE(m.Ok(tree.fakes.dialogs));
    EXPECT_EQ(m.entry.diameter, 25.0f);
}

TEST_F(ClusterListTest, DeleteAndUndoRestoreTheLastEntryAndItsLine) {
    ASSERT_TRUE(model.EnsureLoaded());
    // Deleting without a selection is refused with "No Selection!".
    EXPECT_FALSE(model.DeleteSelection());
    EXPECT_EQ(tree.fakes.dialogs.messages.back().caption, "No Selection!");
    model.SelectLine(8);
    ASSERT_TRUE(model.DeleteSelection());
    EXPECT_EQ(model.Count(), 1);
    EXPECT_EQ(model.lastEntryLine(), 7);
    model.SelectLine(8);
    EXPECT_FALSE(model.hasSelection());
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.Lines().size(), 9u);
    model.SelectLine(8);
    ASSERT_TRUE(model.Selection());
    EXPECT_EQ(model.Selection()->name, "NGC 6205 (M13)");
}

TEST_F(ClusterListTest, AnEmptyListSaysSoAndOffersNoEntry) {
    tree.clusterFile(tree.opts.programFolder, {});
    ASSERT_TRUE(model.EnsureLoaded());
    // An empty file ends the lines with a notice instead of entries, and the line at 7 selects
    // nothing.
    EXPECT_EQ(model.Lines().back(), "No Clusters in Current List!");
    model.SelectLine(7);
    EXPECT_FALSE(model.hasSelection());
}

// Mended: a new hot list used to get an empty name, so its file was ".HTL".
TEST_F(ClusterListTest, SelectionToTheHotListAndANewListNamedAfterTheCluster) {
    ASSERT_TRUE(model.EnsureLoaded());
    model.SelectLine(7);
    // The hot-list entry takes the cluster's notes as its comment.
    ASSERT_TRUE(model.AddSelectionToHotList());
    EXPECT_EQ(tree.fakes.dialogs.shown().back(), "Confirmation|Object NGC 2682 (M67) Added to Current Hot List.");
    ASSERT_EQ(tree.hotList.Count(), 1);
    EXPECT_EQ(tree.hotList.Entries()[0].comment, "open");

    tree.fakes.dialogs.script({platform::Answer::No});  // the unsaved list is let go
    // The queued No answers the prompt about the unsaved hot list. The new list is named by
    // HotListNameOf and placed in the users folder as "NGC 2682.HTL", holding only the selected
    // cluster.
    ASSERT_TRUE(model.StartNewHotListWithSelection());
    EXPECT_EQ(tree.hotList.currentPath(), tree.opts.usersFolder + "NGC 2682.HTL");
    EXPECT_EQ(tree.hotList.Count(), 1);
    EXPECT_EQ(tree.fakes.dialogs.shown().back(),
              "Confirmation|New Hot List Created - Object NGC 2682 (M67) Added to New Hot List.");
}

TEST_F(ClusterListTest, MissingFileIsReportedAndCloseOffersToSave) {
    platform::Services services = tree.services;
    tree.opts.clusterList = "NONE.DAT";
    // The list option names a file that does not exist. Loading reports the error once and makes
    // exactly one open-file prompt.
    ClusterListModel missing(services, tree.opts);
    EXPECT_FALSE(missing.EnsureLoaded());  // the open dialog was cancelled
    ASSERT_EQ(tree.chooser.asked.size(), 1u);
    EXPECT_EQ(tree.chooser.asked[0].title, "Open Cluster List File");
    ASSERT_FALSE(tree.fakes.dialogs.messages.empty());
    EXPECT_EQ(tree.fakes.dialogs.messages.back().caption, "Cluster List File Error!");
    EXPECT_EQ(tree.fakes.dialogs.messages.back().text.rfind("Unable to Open Cluster List File!\r\n\r\nFile Name: ", 0), 0u);

    // The added entry makes the list unsaved. Close asks about it, the queued Yes leads to a save,
    // and the chooser's queued path receives the single entry.
    missing.Add(Cluster("New", 1, 1, 5));
    tree.fakes.dialogs.clear();
    tree.fakes.dialogs.script({platform::Answer::Yes});
    tree.chooser.answers.push_back(tree.opts.usersFolder + "NEW.DAT");
    missing.Close();
    EXPECT_EQ(tree.fakes.dialogs.messages.front().caption, "Cluster List not Saved!");
    EXPECT_TRUE(missing.saved());
    EXPECT_EQ(Saved(tree.opts.usersFolder + "NEW.DAT"), std::vector<std::string>{"New"});
}

TEST_F(ClusterListTest, SearchHighlightsALineAndPrintGivesEveryLine) {
    ASSERT_TRUE(model.EnsureLoaded());
    model.search.Press(help::SearchStart::FromTop, "m13", false);
    EXPECT_EQ(model.Search(help::SearchStart::FromTop, -1), 8);
    model.search.Press(help::SearchStart::FromTop, "M99", false);
    EXPECT_EQ(model.Search(help::SearchStart::FromTop, -1), -1);
    EXPECT_EQ(tree.fakes.dialogs.messages.back().caption, "String Not Found");

    // The printer is set in services before the printing model is built from them. The printed
    // texts must include the title and the entry lines, checked here with M13's line.
    test::RecordingPrinter printer;
    tree.services.printer = &printer;
    ClusterListModel printing(tree.services, tree.opts);
    ASSERT_TRUE(printing.EnsureLoaded());
    ASSERT_TRUE(printing.Print());
    EXPECT_TRUE(printing.printed());
    const auto texts = printer.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Clusters for Study"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), model.Lines()[8]), texts.end());
}

}  // namespace
}  // namespace qnr::reference
