// The recorded data's ".PLR" file, the proposed names, and the analysis
// tool's display, cursors and measurement list with its ".CSV" file.
#include "radio/PlsrAnal.h"

#include <gtest/gtest.h>

#include <deque>

#include "astro/Random.h"

#include "help/ListFakes.h"
#include "journal/Journal.h"
#include "radio/Receiver.h"
#include "support/Fakes.h"

namespace qnr::radio {
namespace {

using platform::Answer;

class FakeChooser final : public platform::FileChooser {
public:
    std::optional<std::string> openFile(const platform::FileChoice& c) override { return Next(c); }
    std::optional<std::string> saveFile(const platform::FileChoice& c) override { return Next(c); }
    std::optional<std::string> chooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
    std::deque<std::optional<std::string>> answers;
    std::vector<platform::FileChoice> asked;

private:
    std::optional<std::string> Next(const platform::FileChoice& c) {
        asked.push_back(c);
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

std::string Text(const std::string& path) {
    auto b = test::ReadAll(path);
    return std::string(b.begin(), b.end());
}

RcvrDataObj OneChannel() {
    RcvrDataObj d;
    d.name = "Qnra-12";
    d.aperture = 100;
    d.slaveCount = 0;
    d.freq = {600, 0, 0};
    d.gain = {1, 1, 1};
    d.start = 52341.12345678L;
    d.dt = 0.01L;
    d.rows = {{1.5, 0, 0}, {2.25, 0, 0}};
    return d;
}

TEST(RcvrData, FileTextAndRoundTrip) {
    test::TempFolder dir;
    platform::StdFileSystem files;
    RcvrDataObj d = OneChannel();
    EXPECT_EQ(d.FileText(),
              "'Qnra-12',100,0\r\n600.00,0.0,0.0\r\n1.000,0.0,0.0\r\n52341.12345678,0.01000\r\n"
              "1.500,0.000,0.000\r\n2.250,0.000,0.000\r\n");
    ASSERT_EQ(d.Save(files, dir.file("a.PLR")), 0);
    EXPECT_TRUE(d.saved);

    RcvrDataObj back;
    const PlrLoad r = LoadPlr(files, dir.file("a.PLR"), back);
    EXPECT_EQ(r.ioCode, 0);
    EXPECT_TRUE(r.conversion.empty());
    EXPECT_EQ(back.name, "Qnra-12");
    EXPECT_EQ(back.freq[0], 600);
    EXPECT_EQ(back.gain[1], 1.0L);  // a gain of 0 reads as 1
    EXPECT_EQ(back.Count(), 2);
    EXPECT_TRUE(back.loaded && back.saved);
    EXPECT_EQ(back.fileName, dir.file("a.PLR"));

    // Without a header only the rows are read; the header values stay.
    test::WriteAll(dir.file("rows.PLR"), {'3', ',', '4', ',', '5', '\n'});
    RcvrDataObj kept = OneChannel();
    ASSERT_EQ(LoadPlr(files, dir.file("rows.PLR"), kept).ioCode, 0);
    EXPECT_EQ(kept.name, "Qnra-12");
    ASSERT_EQ(kept.Count(), 1);
    EXPECT_EQ(kept.rows[0][2], 5);
}

TEST(RcvrData, AFailedLoadKeepsTheDataInMemory) {
    test::TempFolder dir;
    platform::StdFileSystem files;
    RcvrDataObj d = OneChannel();
    EXPECT_NE(LoadPlr(files, dir.file("missing.PLR"), d).ioCode, 0);
    // A header that does not convert: nothing changes.
    const std::string head = "'X',100,0\r\n600,0,0\r\n1,1,1\r\n52000.5,zz\r\n1,2,3\r\n";
    test::WriteAll(dir.file("head.PLR"), std::vector<std::uint8_t>(head.begin(), head.end()));
    const PlrLoad h = LoadPlr(files, dir.file("head.PLR"), d);
    EXPECT_NE(h.conversion.find("line 4"), std::string::npos) << h.conversion;
    EXPECT_FALSE(h.rowFault);
    EXPECT_EQ(d.name, "Qnra-12");
    EXPECT_EQ(d.Count(), 2);
}

// One bad row keeps the rows read before it, and says how many and where.
TEST(RcvrData, ABadRowKeepsTheRowsBeforeIt) {
    test::TempFolder dir;
    platform::StdFileSystem files;
    RcvrDataObj d = OneChannel();
    const std::string bad = "'X',100,0\r\n600,0,0\r\n1,1,1\r\n52000.5,0.01\r\n1,2,3\r\n4,5,6\r\n1,zz,3\r\n7,8,9\r\n";
    test::WriteAll(dir.file("bad.PLR"), std::vector<std::uint8_t>(bad.begin(), bad.end()));
    const PlrLoad r = LoadPlr(files, dir.file("bad.PLR"), d);
    EXPECT_TRUE(r.rowFault);
    EXPECT_EQ(r.keptRows, 2);
    EXPECT_EQ(d.name, "X");
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d.rows[1][2], 6);
    EXPECT_TRUE(d.loaded);
    EXPECT_EQ(r.PartialText("bad.PLR"),
              "bad.PLR\r\n\r\nReading stopped at line 7: \"1,zz,3\" is not a valid number.\r\n"
              "2 rows before it were kept.");
}

// Every name the program writes reads back, quotes and commas included.
TEST(RcvrData, NamesWithQuotesAndCommasRoundTrip) {
    test::TempFolder dir;
    platform::StdFileSystem files;
    for (const std::string name : {"Bob's B0329", "'quoted'", "a',b", "x,y", "Qnra-12"}) {
        RcvrDataObj d = OneChannel();
        d.name = name;
        ASSERT_EQ(d.Save(files, dir.file("q.PLR")), 0);
        RcvrDataObj back;
        const PlrLoad r = LoadPlr(files, dir.file("q.PLR"), back);
        EXPECT_TRUE(r.conversion.empty()) << name << ": " << r.conversion;
        EXPECT_EQ(back.name, name);
        EXPECT_EQ(back.aperture, 100) << name;
        EXPECT_EQ(back.Count(), 2) << name;
    }
}

TEST(RcvrData, AppendAfterSavedDataKeepsTheFirstRowAndStopsAtCapacity) {
    RcvrDataObj d = OneChannel();
    d.saved = true;
    d.Append({9, 8, 7});
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.rows[0][0], 9);
    for (int i = 0; i < 2000; ++i) d.Append({1, 1, 1});
    EXPECT_EQ(d.Count(), RcvrDataObj::Capacity);
    EXPECT_TRUE(d.bufferFull);
}

TEST(RcvrData, ProposedNamesArePaddedOnceNumberedAndSanitised) {
    test::TempFolder dir;
    platform::StdFileSystem files;
    struct Case {
        const char* name;
        const char* file;
    };
    for (const Case c : {Case{"", "File_001.PLR"}, Case{"Qnra-1234", "Qnra-123_001.PLR"},
                         Case{"B1508+55", "B1508+55_001.PLR"}, Case{"Ab", "Ab_001.PLR"},
                         Case{"a/b:c*d", "a_b_c_d_001.PLR"}, Case{"../..", "File_001.PLR"}})
        EXPECT_EQ(ProposeDataFileName(files, dir.path(), c.name), c.file) << c.name;
    test::WriteAll(dir.file("File_001.PLR"), {'x'});
    EXPECT_EQ(ProposeDataFileName(files, dir.path(), ""), "File_002.PLR");
}

TEST(Measurements, LinesSplitAndRebuildWithoutCuttingLongTimes) {
    RcvrDataObj d = OneChannel();
    CurrentReadings r;
    r.time[0] = 123.456789L;
    r.intensity[0] = 0.5L;
    r.comment[0] = "first pulse";
    const std::string line = MeasurementLine(d, 0, r);
    EXPECT_EQ(line, "\"Qnra-12\",600.00,1.000,\"\",123.456789,5.0000E-01,52341.12345678,\"first pulse\",2,10.00,100");
    d.loaded = true;
    d.fileName = "/u/a.PLR";
    EXPECT_EQ(MeasurementLine(d, 0, r).substr(line.size()), ",\"/u/a.PLR\"");

    MeasurementFields f = SplitMeasurementLine(MeasurementLine(d, 0, r));
    EXPECT_EQ(f.time, "123.456789");
    EXPECT_EQ(f.reference, "");
    EXPECT_EQ(f.comment, "first pulse");
    f.comment = "edited";
    EXPECT_EQ(RebuildMeasurementLine(f),
              "\"Qnra-12\",600.00,1.000,\"\",123.456789,5.0000E-01,52341.12345678,\"edited\",2,10.00,100,\"/u/a.PLR\"");
}

TEST(Measurements, ReviewFindsEditsAndDeletes) {
    test::FakeDialogs dialogs;
    MeasurementReview review(dialogs, {"\"A\",1", "\"B\",2", "\"b\",3"});
    EXPECT_EQ(review.selected, 0);
    EXPECT_TRUE(review.Find("b", false));
    EXPECT_EQ(review.selected, 1);
    EXPECT_TRUE(review.Find("B", true));
    EXPECT_EQ(review.selected, 2);
    EXPECT_FALSE(review.Find("zz", false));
    EXPECT_EQ(dialogs.shown().back(), "String Not Found|\"zz\" Not Found.");
    dialogs.script({Answer::Yes});
    EXPECT_TRUE(review.Delete());
    EXPECT_EQ(review.lines.size(), 2u);
    EXPECT_EQ(review.selected, 1);  // the new last line
}

// The group's journal, kept in memory.
struct KeptJournal final : journal::Journal {
    void Append(const journal::Record& r) override { records.push_back(r); }
    std::vector<journal::Record> records;
};

struct AnalysisFixture : ::testing::Test {
    test::TempFolder dir;
    KeptJournal journal;
    test::FakePlatform fake;
    FakeChooser chooser;
    platform::Services services;
    RcvrDataObj data = OneChannel();
    std::vector<std::string> list;
    int recordedDataEnabled = -1, properties = 0, spreadsheets = 0;
    std::unique_ptr<PlsrAnalysis> tool;
    void SetUp() override {
        services = fake.services();
        services.chooser = &chooser;
        AnalysisLinks links;
        links.enableSaveRecordedData = [this](bool on) { recordedDataEnabled = on; };
        links.showDataProperties = [this] { ++properties; };
        links.measurementDialog = [](int, std::string& comment) {
            comment = "ok";
            return true;
        };
        links.runSpreadsheet = [this] { ++spreadsheets; };
        links.now = [] { return std::pair<std::string, std::string>{"2026-12-13", "12:00:00"}; };
        links.journal = &journal;
        tool = std::make_unique<PlsrAnalysis>(services, data, list, dir.path(), links);
        tool->SetLogin("7", {"Ann Lee", "", "Bo Kim", ""});
        tool->SetLoginFolder("ALee");
    }
};

TEST_F(AnalysisFixture, ZoomPanAndCursorsReadTimesAndIntensities) {
    tool->DisplayReset(true);
    EXPECT_EQ(tool->windowEnd(), 4.0L);
    for (int i = 0; i < 3; ++i) tool->ZoomIn();
    EXPECT_EQ(tool->zoom(), 8);
    EXPECT_FALSE(tool->zoomInEnabled());
    tool->ZoomIn();
    EXPECT_EQ(fake.dialogs.beeps, 1);
    EXPECT_NEAR(static_cast<double>(tool->windowStart()), 1.75, 1e-12);
    EXPECT_NEAR(static_cast<double>(tool->windowEnd()), 2.25, 1e-12);
    tool->DisplayReset(true);
    EXPECT_TRUE(tool->zoomInEnabled());

    tool->SetPanRate(3);
    tool->PanPress(+1);
    tool->PanTick();
    tool->PanRelease();
    tool->PanTick();
    EXPECT_NEAR(static_cast<double>(tool->windowStart()), 2.0, 1e-12);  // two steps of 100 samples

    tool->DisplayReset(true);
    tool->TimeCursor(0, 150);
    EXPECT_NEAR(static_cast<double>(tool->readings().time[0]), 1.5, 1e-12);
    tool->ReferenceCursor(20);
    EXPECT_NEAR(static_cast<double>(tool->readings().reference), 0.2, 1e-12);
    tool->SelectMode(0, true);
    tool->IntensityCursor(0, tool->panel(0).baseline - 50);
    EXPECT_NEAR(static_cast<double>(tool->readings().intensity[0]), 0.5, 1e-12);
    // The trace: sample 0 at the first column, 1.5 units above the baseline.
    EXPECT_EQ(tool->Trace(0)[0], tool->panel(0).baseline - 2);
    EXPECT_EQ(tool->Trace(0)[5], tool->panel(0).baseline);  // no row there
    tool->MouseReleased(1);  // no second channel recorded
    EXPECT_FALSE(tool->record1Enabled());
    tool->MouseReleased(0);
    EXPECT_TRUE(tool->record1Enabled());
}

TEST_F(AnalysisFixture, MeasurementsSavedAsCsvThenAppended) {
    tool->TimeCursor(0, 150);
    tool->MouseReleased(0);
    tool->Record1();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(tool->save2Enabled());
    EXPECT_FALSE(tool->record1Enabled());

    chooser.answers = {dir.file("Pulsars.CSV")};
    fake.dialogs.script({Answer::OK});
    ASSERT_TRUE(tool->Save2());
    EXPECT_EQ(chooser.asked.back().title, "Select File Name for Data Save");
    const std::string text = Text(dir.file("Pulsars.CSV"));
    EXPECT_EQ(text.substr(0, text.find(MeasurementColumns)),
              "\"2026-12-13\",\"12:00:00\"\r\n\"Table Number: 7\"\r\n\r\n\"Ann Lee\"\r\n\"Bo Kim\"\r\n\r\n");
    EXPECT_NE(text.find("\r\n" + list[0] + "\r\n"), std::string::npos);
    EXPECT_TRUE(tool->measurementsSaved());

    // The same file again: "No" appends the lines alone.
    chooser.answers = {dir.file("Pulsars.CSV")};
    fake.dialogs.script({Answer::No, Answer::OK});
    ASSERT_TRUE(tool->Save2());
    EXPECT_EQ(fake.dialogs.messages.back().text, "Appending Data to " + dir.file("Pulsars.CSV"));
    // Enter answers the overwrite question with No: the data already there stay.
    const platform::Message& overwrite = fake.dialogs.messages[fake.dialogs.messages.size() - 2];
    EXPECT_EQ(overwrite.caption, "Overwrite Existing File?");
    EXPECT_EQ(overwrite.defaultAnswer, std::optional<Answer>(Answer::No));
    const std::string twice = Text(dir.file("Pulsars.CSV"));
    EXPECT_EQ(twice, text + list[0] + "\r\n");

    // The program's own question is the only one: the file dialog does not
    // ask to replace the file first.
    for (const platform::FileChoice& c : chooser.asked) EXPECT_FALSE(c.confirmOverwrite);

    // Cancel proposes a new name from the login folder.
    chooser.answers = {dir.file("Pulsars.CSV"), std::nullopt};
    fake.dialogs.script({Answer::Cancel});
    EXPECT_FALSE(tool->Save2());
    EXPECT_EQ(chooser.asked.back().defaultName, "ALee001.CSV");
}

TEST_F(AnalysisFixture, ClearAndSpreadsheetAskForUnsavedMeasurements) {
    tool->TimeCursor(0, 10);
    tool->MouseReleased(0);
    tool->Record1();
    fake.dialogs.script({Answer::Cancel});
    tool->Clear1();
    EXPECT_EQ(list.size(), 1u);
    fake.dialogs.script({Answer::Cancel});
    tool->Spreadsheet1();
    EXPECT_EQ(spreadsheets, 0);
    fake.dialogs.script({Answer::No, Answer::Yes});
    tool->Clear1();
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(tool->review1Enabled());
    tool->Spreadsheet1();
    EXPECT_EQ(spreadsheets, 1);
}

// Load over unsaved data: Yes to saving, then a cancelled or failed save,
// ends the Load with the recording kept, as Clear and Spreadsheet do.
TEST_F(AnalysisFixture, LoadStopsWhenTheSaveBeforeItDidNotHappen) {
    RcvrDataObj other = OneChannel();
    other.name = "Other";
    ASSERT_EQ(other.Save(fake.files, dir.file("Other.PLR")), 0);
    data.saved = false;
    // Cancelled in the save dialog.
    fake.dialogs.script({Answer::Yes});
    chooser.answers = {std::nullopt, dir.file("Other.PLR")};
    EXPECT_FALSE(tool->Load1());
    EXPECT_EQ(data.name, "Qnra-12");
    EXPECT_FALSE(data.saved);
    EXPECT_EQ(chooser.asked.size(), 1u);  // no open dialog after it
    // Failed: a folder that does not exist.
    fake.dialogs.script({Answer::Yes});
    chooser.answers = {dir.file("no/such/folder/x.PLR"), dir.file("Other.PLR")};
    EXPECT_FALSE(tool->Load1());
    EXPECT_EQ(data.name, "Qnra-12");
    EXPECT_EQ(chooser.asked.size(), 2u);
    // Saved: the load goes on.
    fake.dialogs.script({Answer::Yes});
    chooser.answers = {dir.file("Mine.PLR"), dir.file("Other.PLR")};
    EXPECT_TRUE(tool->Load1());
    EXPECT_EQ(data.name, "Other");
    EXPECT_TRUE(fake.files.exists(dir.file("Mine.PLR")));
}

// Reset takes every cursor away, so there is nothing left to record.
TEST_F(AnalysisFixture, ResetLeavesNothingToRecord) {
    tool->TimeCursor(0, 150);
    tool->MouseReleased(0);
    ASSERT_TRUE(tool->record1Enabled());
    tool->Reset();
    EXPECT_FALSE(tool->record1Enabled());
    EXPECT_FALSE(tool->panel(0).marked);
    tool->Record1();
    EXPECT_TRUE(list.empty());  // no line of empty times and intensities
}

// At the end of the exercise: recorded data and measurements never saved are
// offered for saving; Cancel, or a save not made, keeps them.
TEST_F(AnalysisFixture, TheEndAsksForUnsavedDataAndMeasurements) {
    data.saved = true;
    EXPECT_TRUE(tool->RecordingEndQuery());
    EXPECT_TRUE(tool->MeasurementsEndQuery());
    EXPECT_TRUE(fake.dialogs.messages.empty());

    data.saved = false;
    fake.dialogs.script({Answer::Cancel});
    EXPECT_FALSE(tool->RecordingEndQuery());
    EXPECT_EQ(fake.dialogs.shown().back(),
              "Recorded Pulsar Data Not Saved!|You have not saved your current pulsar data!  You will lose recorded "
              "pulsar data if you quit the exercise without saving.\r\n\r\nSave current data now?");
    EXPECT_EQ(fake.dialogs.messages.back().buttons, platform::Buttons::YesNoCancel);
    fake.dialogs.script({Answer::Yes});  // the save dialog is cancelled
    EXPECT_FALSE(tool->RecordingEndQuery());
    EXPECT_FALSE(data.saved);
    fake.dialogs.script({Answer::No});
    EXPECT_TRUE(tool->RecordingEndQuery());
    chooser.answers = {dir.file("end.PLR")};
    fake.dialogs.script({Answer::Yes});
    EXPECT_TRUE(tool->RecordingEndQuery());
    EXPECT_TRUE(data.saved);

    tool->TimeCursor(0, 10);
    tool->MouseReleased(0);
    tool->Record1();
    fake.dialogs.clear();
    fake.dialogs.script({Answer::Cancel});
    EXPECT_FALSE(tool->MeasurementsEndQuery());
    EXPECT_EQ(fake.dialogs.shown().back(),
              "Recorded Measurements Not Saved!|You have not saved all your recorded measurements!  You will lose "
              "recorded measurements if you quit the exercise without saving.\r\n\r\nSave recorded measurements now?");
    EXPECT_EQ(list.size(), 1u);
    fake.dialogs.script({Answer::No});
    EXPECT_TRUE(tool->MeasurementsEndQuery());
    EXPECT_FALSE(tool->measurementsSaved());
    chooser.answers = {dir.file("end.CSV")};
    fake.dialogs.script({Answer::Yes, Answer::OK});
    EXPECT_TRUE(tool->MeasurementsEndQuery());
    EXPECT_TRUE(tool->measurementsSaved());
}

TEST_F(AnalysisFixture, SavesAreJournalledWithTheRecordedPulsar) {
    data.catalogName = "J0332+5434";  // in the beam when the receiver recorded
    data.saved = false;
    chooser.answers = {dir.file("Qnra-12_001.PLR")};
    ASSERT_TRUE(tool->Save1());
    ASSERT_EQ(journal.records.size(), 1u);
    const journal::Record& rec = journal.records[0];
    EXPECT_EQ(rec.kind, journal::kind::PulsarRecording);
    EXPECT_EQ(rec.object, "J0332+5434");
    EXPECT_EQ(rec.id, "Qnra-12");
    EXPECT_EQ(rec.file, dir.file("Qnra-12_001.PLR"));
    // The key the measurement lines' "Start (JD)" carries.
    EXPECT_EQ(*rec.Setting("start"), "52341.12345678");
    EXPECT_EQ(*rec.Setting("freq1_mhz"), "600.00");
    EXPECT_EQ(*rec.Setting("sample_interval_ms"), "10.00");
    // Loaded back, the data name no pulsar of their own; the measurements name the file.
    chooser.answers = {dir.file("Qnra-12_001.PLR")};
    ASSERT_TRUE(tool->Load1());
    EXPECT_EQ(data.catalogName, "");
    tool->TimeCursor(0, 150);
    tool->MouseReleased(0);
    tool->Record1();
    chooser.answers = {dir.file("Pulsars.CSV")};
    fake.dialogs.script({Answer::OK});
    ASSERT_TRUE(tool->Save2());
    ASSERT_EQ(journal.records.size(), 2u);
    EXPECT_EQ(journal.records[1].kind, journal::kind::PulsarMeasurement);
    EXPECT_EQ(journal.records[1].file, dir.file("Pulsars.CSV"));
    EXPECT_EQ(journal.records[1].source, dir.file("Qnra-12_001.PLR"));
    EXPECT_EQ(*journal.records[1].Setting("start"), "52341.12345678");
}

TEST_F(AnalysisFixture, LoadAndSaveThroughTheDialogs) {
    // Save proposes the numbered name in the user folder.
    data.saved = false;
    chooser.answers = {dir.file("Qnra-12_001.PLR")};
    ASSERT_TRUE(tool->Save1());
    EXPECT_EQ(chooser.asked.back().defaultName, "Qnra-12_001.PLR");
    EXPECT_TRUE(data.saved);

    // A damaged file leaves the data as they were.
    const std::string bad = "'Y',100,0\r\n1,2,3\r\n";
    test::WriteAll(dir.file("bad.PLR"), std::vector<std::uint8_t>(bad.begin(), bad.end()));
    chooser.answers = {dir.file("bad.PLR")};
    EXPECT_FALSE(tool->Load1());
    EXPECT_EQ(data.name, "Qnra-12");
    EXPECT_EQ(fake.dialogs.messages.back().caption, "Pulsar Data File Error!");

    chooser.answers = {dir.file("Qnra-12_001.PLR")};
    ASSERT_TRUE(tool->Load1());
    EXPECT_EQ(tool->caption(), "Analyze Qnra-12_001.PLR");
    EXPECT_TRUE(data.loaded);
    EXPECT_EQ(properties, 1);

    RcvrDataObj none;
    none.rows.clear();
    data = none;
    EXPECT_FALSE(tool->Save1());
    EXPECT_EQ(fake.dialogs.shown().back(), "List Is Empty!|No Recorded Data to Save!");
}

TEST_F(AnalysisFixture, PrintWindowWritesTheReportAndThePicture) {
    test::RecordingPrinter printer;
    services.printer = &printer;
    tool = std::make_unique<PlsrAnalysis>(services, data, list, dir.path(), AnalysisLinks{});
    tool->SetLogin("", {"Ann Lee", "", "Bo Kim", ""});
    platform::Picture pic;
    pic.width = 4;
    pic.height = 2;
    pic.pixels.assign(8, 0xFFFFFFFFu);
    ASSERT_TRUE(tool->PrintWindow(pic, "2026-12-13 12:00:00"));
    EXPECT_EQ(printer.title, "Zarn Pulsar Exercise - Ann Lee");
    const std::vector<std::string> texts = printer.texts();
    ASSERT_GE(texts.size(), 15u);
    EXPECT_EQ(texts[0], "2026-12-13 12:00:00     Laboratory Table Number (Not Recorded)");
    EXPECT_EQ(texts[1], "Ann Lee");
    EXPECT_EQ(texts[2], "Bo Kim");
    EXPECT_EQ(texts[3], "Data Parameters:");
    EXPECT_EQ(texts[5], "Data Start: 52341.12345678 (Julian Day Number - 2,400,000)");
    EXPECT_EQ(texts[8], "Time Interval Between Data Points: 10.00 (MilliSeconds)");
    EXPECT_EQ(texts[11], "Receiver 2: (Receiver Not Recorded)");
    EXPECT_EQ(texts.back(), "File Name: (Data Not Written To File)");
    EXPECT_EQ(printer.lines[10].x, 100);  // "Receiver 1: 600.00", indented under its title
    EXPECT_TRUE(printer.finished);

    printer.current = platform::Orientation::Landscape;
    ASSERT_TRUE(tool->PrintWindow(pic, "x"));
    EXPECT_EQ(printer.pages, 2);
    EXPECT_EQ(printer.texts().back(), "Ann Lee - Page 2");
    printer.cancel = true;
    EXPECT_FALSE(tool->PrintWindow(pic, "x"));
}

// The exercise itself: one catalog pulsar recorded at 1400 and 400 MHz, the
// arrival times read with the tool's cursors, and the DM they give back.
TEST_F(AnalysisFixture, ArrivalTimesAtTwoFrequenciesGiveBackTheCatalogDm) {
    PlsrList catalog;
    ASSERT_TRUE(catalog.Load(fake.files, std::string(QNR_PROGRAM_FOLDER) + "/PULSARS.DAT"));
    const PulsarRecord* p = catalog.Find("B0329+54");
    ASSERT_NE(p, nullptr);

    RadioOptsRec radio = DefaultRadioOptions(false);
    data = RcvrDataObj{};
    ReceiverLinks links;
    links.julianDate = [] { return 2452379.0L; };
    links.exerciseId = [] { return std::string("0329"); };
    Receiver rx(services, radio, data, nullptr, false, links, false);
    RandomGenerator::global().setSeed(2024);
    rx.master().freq = 1400;
    ASSERT_EQ(rx.AddChannel(), 1);
    rx.channel(1).freq = 400;
    rx.SweepDown();
    rx.SweepDown();  // 1 s across: 2.5 ms a sample
    rx.SetAttachment(p, 0);
    rx.RecordClick();
    rx.ModeClick();
    for (int i = 0; i < 80; ++i) {
        fake.clock.tick += 40;
        rx.Tick();
    }
    rx.ModeClick();
    fake.dialogs.script({Answer::Cancel});
    for (int i = 0; i < 40 && rx.timerOn(); ++i) {
        fake.clock.tick += 40;
        rx.Tick();
    }
    ASSERT_FALSE(rx.receiving());
    ASSERT_EQ(data.Count(), RcvrDataObj::Capacity);
    ASSERT_EQ(data.Save(fake.files, dir.file("B0329.PLR")), 0);

    // The student loads the file and reads the first pulse on each panel.
    data = RcvrDataObj{};
    chooser.answers = {dir.file("B0329.PLR")};
    ASSERT_TRUE(tool->Load1());
    ASSERT_EQ(data.slaveCount, 1);
    const Extended dt = data.dt;
    const Extended period = p->period;
    const int perPeriod = static_cast<int>(period / dt);
    auto peakColumn = [&](int panel, int from) {
        const std::vector<int> y = tool->Trace(panel);
        int best = from;
        for (int x = from; x < std::min<int>(from + perPeriod, PlsrAnalysis::Width); ++x)
            if (y[static_cast<std::size_t>(x)] < y[static_cast<std::size_t>(best)]) best = x;
        return best;
    };
    tool->TimeCursor(0, peakColumn(0, 0));
    const Extended t1400 = tool->readings().time[0];
    // Panned on so that a whole period after that pulse is in view.
    tool->SetPanRate(3);
    while (tool->windowStart() + 100 * dt <= t1400) {
        tool->PanPress(+1);
        tool->PanRelease();
    }
    const int from = static_cast<int>(std::lround((t1400 - tool->windowStart()) / dt));
    tool->TimeCursor(1, peakColumn(1, from));
    const Extended t400 = tool->readings().time[1];
    ASSERT_GT(t400, t1400);
    const Extended k = DispersionConstant * (1 / (400.0L * 400.0L) - 1 / (1400.0L * 1400.0L));
    const Extended dm = (t400 - t1400) / k;
    // Each reading is good to a sample; the display rounds the delay to one.
    const Extended readingError = 2.5L * dt / k;
    EXPECT_NEAR(static_cast<double>(dm), p->dm, static_cast<double>(readingError))
        << "delay " << static_cast<double>(t400 - t1400) << " s";
}

}  // namespace
}  // namespace qnr::radio
