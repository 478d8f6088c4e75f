// Every reader against the same damaged files: empty, cut short, an oversized
// length byte, NaN and infinite reals, negative counts, a file of zeros. Each
// is refused with the reader's message (or read as the records it holds) and
// whatever was in force before stays in force.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Options.h"
#include "catalogs/CatalogFixture.h"
#include "catalogs/SkyCatalogs.h"
#include "help/Helplst.h"
#include "observatory/HotList.h"
#include "photometry/ObsResult.h"
#include "photometry/RsltsList.h"
#include "radio/Pulsars.h"
#include "radio/RadiOpts.h"
#include "radio/RcvrData.h"
#include "reference/ClstrLst.h"
#include "reference/QSOList.h"
#include "spectroscopy/SpecMeas.h"
#include "spectroscopy/SpectLns.h"
#include "spectroscopy/SpectrumFiles.h"
#include "support/Fakes.h"

namespace qnr {
namespace {

// Each test encodes a format's good bytes with that format's own encoder, derives damaged copies
// as BadFile rows, and gives them one at a time to the reader under test, most often after a good
// file has loaded so the test can check that the earlier state survives. The BadInput fixture
// writes files into a temporary folder and routes dialogs through a fake platform, so each
// refusal's message can be read back and cleared with OnlyMessage. BadCatalogs instead builds a
// small catalog tree and reopens a field after each damage, recording the counts of stars,
// galaxies and quasars it found. Some tests only require that damaged input is survived, checking
// nothing about the result.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// One damaged input: a label that SCOPED_TRACE prints when an expectation fails, and the exact
// bytes written to disk.
struct BadFile {
    std::string what;
    Bytes bytes;
};

// Keeps the first size/2 bytes, rounding down: a 7-byte file gives 3 bytes and a 1-byte file gives
// none. The cast turns the unsigned size into the iterator's signed difference type.
Bytes Half(const Bytes& b) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2)); }
// Copies the characters byte for byte, adding no terminator and changing no line endings, so
// callers add their own \r\n.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Takes the buffer by value so the caller's good bytes stay intact; an empty buffer comes back
// unchanged. The rows pass 255 and label it an oversized length byte.
Bytes WithFirstByte(Bytes b, std::uint8_t v) {
    if (!b.empty()) b[0] = v;
    return b;
}
// The rows every reader gets; each test adds its format's own.
std::vector<BadFile> CommonRows(const Bytes& good) {
    // Empty, the first half of the good bytes, and as many zero bytes as the good file has, so the
    // zeros row keeps the good length while every byte is zero.
    return {{"empty", {}}, {"cut short", Half(good)}, {"zeros", Bytes(good.size(), 0)}};
}

class BadInput : public ::testing::Test {
protected:
    // Readers built from these services report through fakes.dialogs, which is what OnlyMessage
    // and the emptiness checks read.
    BadInput() { services = fakes.services(); }
    // Overwrites any file of that name left by an earlier row.
    void Put(const std::string& name, const Bytes& bytes) { test::WriteAll(folder.file(name), bytes); }
    // The one message a refusal shows, as "caption|text".
    std::string OnlyMessage() {
        // Copies the list before clearing it, so the next row starts with no messages even when
        // this row's count was wrong.
        const auto shown = fakes.dialogs.shown();
        fakes.dialogs.clear();
        // Any count other than exactly one becomes text such as "(0 messages)" or "(2 messages)",
        // which fails every prefix or find check made on it.
        return shown.size() == 1 ? shown[0] : "(" + std::to_string(shown.size()) + " messages)";
    }
    test::TempFolder folder;
    test::FakePlatform fakes;
    platform::Services services;
};

TEST_F(BadInput, OptionsFile) {
    // The record the reader must keep after every failed read; it carries the program version in
    // both version fields.
    app::OptsRec kept;
    kept.programVersion = app::ProgramVersion;
    kept.fileVersion = app::ProgramVersion;
    // A width that is not the default makes it visible if a failed read resets the record instead
    // of keeping it.
    kept.camera.imageWidth = 512;
    const Bytes good = app::EncodeOptions(kept);
    // Copies kept, changes one field and encodes it, so each damaged row differs from the good
    // file in a single value.
    auto with = [&](auto change) {
        app::OptsRec r = kept;
        change(r);
        return app::EncodeOptions(r);
    };
    std::vector<BadFile> rows = CommonRows(good);
    rows.push_back({"oversized length byte", WithFirstByte(good, 255)});
    rows.push_back({"NaN read noise", with([](app::OptsRec& r) { r.camera.readNoise = static_cast<Single>(NaN); })});
    rows.push_back({"infinite latitude", with([](app::OptsRec& r) { r.telescopes[0].latitude = Inf; })});
    // These rows are well-formed bytes holding out-of-range values, so only the reader's value
    // checks can refuse them.
    rows.push_back({"negative image width", with([](app::OptsRec& r) { r.camera.imageWidth = -512; })});
    rows.push_back({"negative timer wait", with([](app::OptsRec& r) { r.photometerTimerWait = -1; })});
    rows.push_back({"AD depth 0", with([](app::OptsRec& r) { r.camera.adDepth = 0; })});

    app::OptsObj o(services);
    o.InitIdentification(app::OptionsFileName, app::ProgramVersion);
    Put("GOOD.INI", good);
    // The good file must load cleanly first: it sets the record and loadedFrom that every failed
    // row is compared with. On failure the shown dialogs are printed.
    ASSERT_TRUE(o.ReadFile(folder.file("GOOD.INI"))) << ::testing::PrintToString(fakes.dialogs.shown());
    ASSERT_TRUE(fakes.dialogs.messages.empty());
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.what);
        Put("QNR_OPTS.INI", row.bytes);
        // The bad file has a different name from GOOD.INI, so loadedFrom can prove the bad file
        // was not adopted.
        EXPECT_FALSE(o.ReadFile(folder.file("QNR_OPTS.INI")));
        const std::string message = OnlyMessage();
        // A rfind from position 0 is a prefix test. Both the invalid-file message naming the path
        // and any version refusal are accepted.
        EXPECT_TRUE(message.rfind("File Error|Options File " + folder.file("QNR_OPTS.INI") + " is Invalid.", 0) == 0 ||
                    message.rfind("Version Error|", 0) == 0)
            << message;
        // Compares by re-encoding, so a change to any field of the record fails, not only to the
        // fields the rows damage.
        EXPECT_EQ(app::EncodeOptions(o.rec), good);
        EXPECT_EQ(o.loadedFrom(), folder.file("GOOD.INI"));
    }
}

TEST_F(BadInput, RadioOptionsFile) {
    // The same false argument goes to the defaults and to the object's constructor below.
    radio::RadioOptsRec kept = radio::DefaultRadioOptions(false);
    // An aperture different from the defaults makes a reset to defaults visible.
    kept.aperture = 30;
    const Bytes good = radio::EncodeRadioOptions(kept);
    auto with = [&](auto change) {
        radio::RadioOptsRec r = kept;
        change(r);
        return radio::EncodeRadioOptions(r);
    };
    std::vector<BadFile> rows = CommonRows(good);
    rows.push_back({"oversized length byte", WithFirstByte(good, 255)});
    // decltype makes the cast match whatever floating type the field has.
    rows.push_back({"NaN aperture", with([](radio::RadioOptsRec& r) { r.aperture = static_cast<decltype(r.aperture)>(NaN); })});
    rows.push_back({"NaN slew increment",
                    with([](radio::RadioOptsRec& r) { r.baseSlewRate = static_cast<decltype(r.baseSlewRate)>(NaN); })});
    rows.push_back({"infinite latitude", with([](radio::RadioOptsRec& r) { r.latitude = Inf; })});
    rows.push_back({"negative detector temperature", with([](radio::RadioOptsRec& r) { r.detectorTemperature = -1; })});

    radio::RadiOptsObj o(services, false);
    Put("GOOD.INI", good);
    ASSERT_TRUE(o.Load(folder.file("GOOD.INI")));
    ASSERT_TRUE(fakes.dialogs.messages.empty());
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.what);
        Put("QNR_RADI.INI", row.bytes);
        EXPECT_FALSE(o.Load(folder.file("QNR_RADI.INI")));
        // Only the path has to appear in the message; the caption and wording are not checked.
        EXPECT_NE(OnlyMessage().find(folder.file("QNR_RADI.INI")), std::string::npos);
        EXPECT_EQ(radio::EncodeRadioOptions(o.rec), good);
        EXPECT_EQ(o.loadedFrom(), folder.file("GOOD.INI"));
    }
}

TEST_F(BadInput, HotList) {
    // Builds one hot-list entry with a fixed comment, so entries differ only in name and position.
    auto entry = [](std::string id, Extended ra, Extended dec) {
        observatory::ObjctDat e;
        e.identifier = std::move(id);
        e.ra = ra;
        e.dec = dec;
        e.comment = "c";
        return e;
    };
    // Two entries, so the count check after each failure can tell the good list from an empty or
    // partial one.
    const Bytes good = observatory::EncodeHotList({entry("M 31", 0.7L, 41.3L), entry("M 42", 5.6L, -5.4L)});
    // Cut short drops the last 7 bytes, leaving the second entry incomplete. There are no empty or
    // zeros rows, because the hot list reads those as lists (checked at the end).
    std::vector<BadFile> rows = {{"cut short", Bytes(good.begin(), good.end() - 7)},
                                 {"oversized length byte", WithFirstByte(good, 255)},
                                 {"NaN right ascension", observatory::EncodeHotList({entry("x", NaN, 1)})},
                                 {"infinite declination", observatory::EncodeHotList({entry("x", 1, -Inf)})},
                                 {"right ascension past 24h", observatory::EncodeHotList({entry("x", 25, 1)})}};
    app::OptsRec opts;
    opts.usersFolder = folder.path();
    observatory::HotList list(services, opts);
    Put("GOOD.HTL", good);
    ASSERT_TRUE(list.Load(folder.file("GOOD.HTL")));
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.what);
        Put("BAD.HTL", row.bytes);
        EXPECT_FALSE(list.Load(folder.file("BAD.HTL")));
        // Returns 0 only when the message starts with this caption and text.
        EXPECT_EQ(OnlyMessage().rfind("Hotlist File Error!|Unable to Read Hotlist File!", 0), 0u);
        // Two is the good file's count: a failed load must neither clear the list nor partly
        // refill it.
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(list.currentPath(), folder.file("GOOD.HTL"));
    }
    // An empty file is an empty list, and zeros are entries at 0h 0 degrees
    // without a name: both are what the file holds.
    Put("EMPTY.HTL", {});
    EXPECT_TRUE(list.Load(folder.file("EMPTY.HTL")));
    EXPECT_EQ(list.Count(), 0);
    // Zeros of the good length are two entries' worth of bytes, so the count is 2.
    Put("ZEROS.HTL", Bytes(good.size(), 0));
    EXPECT_TRUE(list.Load(folder.file("ZEROS.HTL")));
    EXPECT_EQ(list.Count(), 2);
    // OnlyMessage cleared the dialogs after each failed row, so any message here came from these
    // two reads.
    EXPECT_TRUE(fakes.dialogs.messages.empty());
}

TEST_F(BadInput, ResultsFiles) {
    photometry::ObsResult a;
    a.objectId = "00285-00001";
    a.timeValue = 37000.25;
    // The second reading, 9.8, is the one the rows replace; its formatted text must be "9.800".
    a.values = {9.1L, 9.8L, 9.5L, 0, 0};
    a.kind = 1;
    // Header and data line use the same arguments, 2 and true, so the good file is consistent with
    // itself.
    const std::string header = photometry::ResultsHeader(true, 2) + "\r\n";
    const std::string line = photometry::ResultsLine(a, 2, true);
    const Bytes good = Text(header + line + "\r\n");
    // Replaces the first occurrence of from in the data line only. If the line lacks that text,
    // the test records a failure and the row is the unchanged good file.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string l = line;
        const std::size_t at = l.find(from);
        EXPECT_NE(at, std::string::npos) << from << " in " << l;
        if (at != std::string::npos) l.replace(at, from.size(), to);
        return Text(header + l + "\r\n");
    };
    std::vector<BadFile> rows = CommonRows(good);
    // Each replacement is five characters, like "9.800", so only the value is bad, not the column
    // layout.
    rows.push_back({"NaN reading", replaced("9.800", "NAN  ")});
    rows.push_back({"infinite reading", replaced("9.800", "INF  ")});
    // 1e999 overflows a double, so a parser that turns overflow into infinity must still refuse
    // it.
    rows.push_back({"a reading of 1e999", replaced("9.800", "1e999")});
    // value() requires CommaLine to return a filled optional for this record; the whole comma file
    // is then halved.
    const std::string comma = photometry::CommaHeader(2) + "\r\n" + photometry::CommaLine(a, 2, true).value() + "\r\n";
    rows.push_back({"comma form cut short", Half(Text(comma))});

    app::OptsRec opts;
    opts.usersFolder = folder.path();
    opts.computeMagnitudes = true;
    photometry::ResultsList list(services, opts);
    Put("GOOD.TXT", good);
    ASSERT_TRUE(list.Load(folder.file("GOOD.TXT"))) << ::testing::PrintToString(fakes.dialogs.shown());
    // Clears whatever the good load showed, so each row's OnlyMessage sees only its own messages.
    fakes.dialogs.clear();
    // The single entry that every failed load must leave in place.
    const auto before = list.Entries();
    ASSERT_EQ(before.size(), 1u);
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.what);
        Put("BAD.TXT", row.bytes);
        const bool read = list.Load(folder.file("BAD.TXT"));
        const std::string message = OnlyMessage();
        // A read that succeeds counts as a failure, with its message, and skips the remaining
        // checks for that row.
        if (read) {
            ADD_FAILURE() << "read: " << message;
            continue;
        }
        // Any message in caption|text form passes; the wording is not checked.
        EXPECT_NE(message.find("|"), std::string::npos) << message;
        EXPECT_EQ(list.Entries(), before);
    }
}

TEST_F(BadInput, PulsarCatalog) {
    radio::PulsarRecord p;
    p.jName = "0534+2200";
    p.ra = 5.5755L;
    p.dec = 22.0145L;
    p.period = 0.0333924123L;
    p.periodDerivative = 4.2e-13L;
    p.epoch = 2452000.5L;
    p.dm = 56.77f;
    p.w50 = 3;
    p.s400 = 550;
    const std::string goodLine = radio::FormatCatalogLine(p);
    // The same line twice, so a damaged second line always follows a good first one.
    const Bytes good = Text(goodLine + "\r\n" + goodLine + "\r\n");
    auto withField = [&](auto change) {
        radio::PulsarRecord q = p;
        change(q);
        return Text(goodLine + "\r\n" + radio::FormatCatalogLine(q) + "\r\n");
    };
    // goodLine.size() + 40 bytes keeps the whole first line, its \r\n and the first 38 bytes of
    // the second line.
    std::vector<BadFile> rows = {{"cut short", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(goodLine.size() + 40))},
                                 {"zeros", Bytes(good.size(), 0)},
                                 {"NaN period", withField([](radio::PulsarRecord& q) { q.period = NaN; })},
                                 {"infinite DM", withField([](radio::PulsarRecord& q) { q.dm = static_cast<Single>(Inf); })},
                                 {"negative period", withField([](radio::PulsarRecord& q) { q.period = -0.5L; })}};
    // The pulsar list reads through the real file system and reports through fault(), not through
    // dialogs.
    platform::StdFileSystem files;
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.what);
        Put("PULSARS.DAT", row.bytes);
        // A new list for each row, so an earlier row's records or fault cannot carry over.
        radio::PlsrList list;
        EXPECT_FALSE(list.Load(files, folder.file("PULSARS.DAT")));
        // ASSERT because the check two lines down dereferences fault().
        ASSERT_TRUE(list.fault());
        // A refused catalog keeps no records at all, even the good first line.
        EXPECT_EQ(list.Count(), 0);
        EXPECT_FALSE(list.fault()->what.empty());
    }
    Put("PULSARS.DAT", {});
    radio::PlsrList empty;
    // The return value is not checked, only that the empty file yields no records.
    empty.Load(files, folder.file("PULSARS.DAT"));
    EXPECT_EQ(empty.Count(), 0);
}

TEST_F(BadInput, HelpLists) {
    const Bytes good = Text("Topic one   ONE.HLP\r\nTopic two   TWO.HLP\r\n");
    std::vector<BadFile> rows = CommonRows(good);
    rows.push_back({"a line of 2000 characters", Text(std::string(2000, 'x') + "\r\n")});
    // The length 9 keeps the embedded NUL; building the string from the pointer alone would stop
    // at it.
    rows.push_back({"NUL bytes inside a line", Text(std::string("Topic\0one", 9) + "   ONE.HLP\r\n")});
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.what);
        Put("LIST.LST", row.bytes);
        auto list = help::LoadHelpList(folder.file("LIST.LST"), services);
        // Read as the lines it holds, or refused with its message: never silent and never a crash.
        if (!list) {
            EXPECT_FALSE(fakes.dialogs.messages.empty());
        }
        // Cleared whatever the outcome, so the next row's check sees only its own messages.
        fakes.dialogs.clear();
    }
}

TEST_F(BadInput, StellarSpectrum) {
    // A quoted header with a number, then wavelength and intensity pairs rising by 100.
    const std::string good = "'A0V' 1010\r\n3500 1.0\r\n3600 0.9\r\n3700 0.8\r\n3800 0.7\r\n";
    std::vector<BadFile> rows = CommonRows(Text(good));
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        // from must occur in good: otherwise find gives npos and replace throws std::out_of_range.
        t.replace(t.find(from), from.size(), to);
        return Text(t);
    };
    // 0.9 first occurs in the 3600 row, so only that intensity becomes nan.
    rows.push_back({"NaN intensity", replaced("0.9", "nan")});
    rows.push_back({"infinite wavelength", replaced("3800", "inf")});
    rows.push_back({"wavelength of 1e5000", replaced("3800", "1e5000")});
    // 3400 makes the last wavelength smaller than the 3700 before it.
    rows.push_back({"wavelengths going back", replaced("3800", "3400")});
    // " 1010" occurs only in the header, so only the header loses its number.
    rows.push_back({"a header without its number", replaced(" 1010", "")});
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.what);
        // ParseCsp takes bytes directly, so the only checks are on the returned table and its
        // error text.
        const spectroscopy::SpectrumTable t = spectroscopy::ParseCsp(row.bytes);
        EXPECT_TRUE(t.empty());
        EXPECT_FALSE(spectroscopy::SpectrumFileErrorText(t).empty());
    }
    // The unchanged text parses, which shows that the empty results above come from the damage.
    EXPECT_FALSE(spectroscopy::ParseCsp(Text(good)).empty());
}

TEST_F(BadInput, SpectralLineLists) {
    const std::string good = "3933.66 'Ca II K' 'SPLINES.HLP'\r\n6562.80 'H alpha' 'SPLINES.HLP'\r\n";
    std::vector<BadFile> rows = CommonRows(Text(good));
    // Each damaged line is placed before the good lines, so the good ones still follow it.
    rows.push_back({"NaN wavelength", Text("nan 'x' 'SPLINES.HLP'\r\n" + good)});
    rows.push_back({"infinite wavelength", Text("inf 'x' 'SPLINES.HLP'\r\n" + good)});
    rows.push_back({"wavelength of 1e300", Text("1e300 'x' 'SPLINES.HLP'\r\n" + good)});
    // The quote opened on this line is never closed.
    rows.push_back({"a line of 5000 characters", Text("4000 '" + std::string(5000, 'x') + "\r\n" + good)});
    app::OptsRec opts;
    opts.programFolder = folder.path();
    // The table finds its file by this name in the program folder, which is where Put writes it.
    opts.spectralLineList = "SPECLNS.LNL";
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.what);
        Put("SPECLNS.LNL", row.bytes);
        spectroscopy::SpectralLineTable table(services, opts);
        // Load must report success on every row, including the empty, cut and zeroed files.
        ASSERT_TRUE(table.Load());
        // Whatever records were kept, none may have a NaN or infinite wavelength.
        for (const auto& r : table.records()) EXPECT_TRUE(std::isfinite(r.wavelength));
        // The result is unused; the call only has to run on whatever was kept, which may be
        // nothing.
        table.NearestLine(6560);
        // The comparison lines of a catalog entry read the same way.
        Put("ZQSOEMI.LNS", row.bytes);
        spectroscopy::TSpectLines lines;
        // Load must return 0 for every row; the second name in the pair is the file just written.
        ASSERT_EQ(lines.Load(fakes.files, folder.path(), {"Quasar Emission Lines", "ZQSOEMI.LNS"}), 0);
        for (const auto& l : lines.lines()) EXPECT_TRUE(std::isfinite(l.rest));
        // ApplyZ and Nearest only run on what was kept; their results are not checked.
        lines.ApplyZ(0.158L);
        lines.Nearest(7600, 100);
    }
}

TEST_F(BadInput, ReceiverData) {
    radio::RcvrDataObj kept;
    kept.name = "J0534+2200";
    kept.aperture = 26;
    kept.freq = {400, 0, 0};
    kept.start = 52000.5L;
    kept.dt = 0.001L;
    // Four rows whose first values are 0, 0.5, 1.0 and 1.5.
    for (int i = 0; i < 4; ++i) kept.Append({0.5 * i, 0, 0});
    const std::string good = kept.FileText();
    // Keeps the header line through its newline plus the first 2 characters of the next line.
    std::vector<BadFile> rows = {{"cut inside the header", Text(good.substr(0, good.find('\n') + 3))},
                                 {"zeros", Bytes(good.size(), 0)},
                                 {"an oversized count of channels", Text("'J',26,200\r\n" + good.substr(good.find('\n') + 1))},
                                 {"a negative aperture", Text("'J',-26,0\r\n" + good.substr(good.find('\n') + 1))}};
    // Replaces the last data row. rfind starting at size-3 skips the final \r\n and finds the one
    // that ends the row before, so the text through that \r\n is kept and value becomes the new
    // last row.
    auto lastRow = [&](const std::string& value) {
        std::string t = good;
        const std::size_t end = t.rfind("\r\n", t.size() - 3);
        return Text(t.substr(0, end + 2) + value + "\r\n");
    };
    // A copy of kept's rows with a marker file name, so a failed load that touches the object is
    // seen.
    radio::RcvrDataObj data = kept;
    data.fileName = "before";
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.what);
        Put("DATA.PLR", row.bytes);
        const radio::PlrLoad r = radio::LoadPlr(fakes.files, folder.file("DATA.PLR"), data);
        // Every refusal must leave a non-empty conversion.
        EXPECT_FALSE(r.conversion.empty());
        EXPECT_EQ(data.fileName, "before");
        EXPECT_EQ(data.rows, kept.rows);
    }
    // A bad last reading: the rows before it are kept, and the load says so.
    std::vector<BadFile> last = {{"NaN reading", lastRow("nan,0,0")},
                                 {"infinite reading", lastRow("inf,0,0")},
                                 {"reading of 1e5000", lastRow("1e5000,0,0")}};
    for (const BadFile& row : last) {
        SCOPED_TRACE(row.what);
        Put("DATA.PLR", row.bytes);
        // A fresh copy for each row, since a partial load changes the object.
        radio::RcvrDataObj loaded = kept;
        const radio::PlrLoad r = radio::LoadPlr(fakes.files, folder.file("DATA.PLR"), loaded);
        EXPECT_TRUE(r.rowFault);
        // Three of the four rows come before the damaged one and are kept.
        EXPECT_EQ(r.keptRows, 3);
        EXPECT_EQ(loaded.rows, std::vector<radio::RcvrRow>(kept.rows.begin(), kept.rows.begin() + 3));
        // Unlike a refusal, a partial load takes on the new file name.
        EXPECT_EQ(loaded.fileName, folder.file("DATA.PLR"));
    }
}

TEST_F(BadInput, ClusterList) {
    const reference::ClusterEntry m13{"M 13", 16.6948, 36.4613, 20.0f, "Hercules"};
    const Bytes good = reference::EncodeClusterList({m13});
    auto with = [&](auto change) {
        reference::ClusterEntry e = m13;
        change(e);
        // The damaged entry follows a good copy of m13, so the reader must refuse the file even
        // after a good record.
        return reference::EncodeClusterList({m13, e});
    };
    // Five bytes short of the single good record.
    std::vector<BadFile> rows = {{"cut short", Bytes(good.begin(), good.end() - 5)},
                                 {"NaN right ascension", with([](reference::ClusterEntry& e) { e.ra = NaN; })},
                                 {"infinite declination", with([](reference::ClusterEntry& e) { e.dec = Inf; })},
                                 {"NaN diameter", with([](reference::ClusterEntry& e) { e.diameter = static_cast<Single>(NaN); })},
                                 {"oversized name length byte", WithFirstByte(good, 255)},
                                 {"oversized notes length byte", [&] {
                                      Bytes b = good;
                                      // The byte after the name length byte, the name field and 8
                                      // + 8 + 4 bytes of the fields that follow; the row labels
                                      // the 41 written there as oversized.
                                      b[1 + reference::ClusterNameLength + 8 + 8 + 4] = 41;
                                      return b;
                                  }()}};
    app::OptsRec opts;
    opts.programFolder = folder.path();
    opts.usersFolder = folder.path();
    reference::ClusterListModel list(services, opts);
    Put("GOOD.DAT", good);
    // GOOD.DAT sets the lines that every failed load must leave unchanged.
    ASSERT_TRUE(list.Load(folder.file("GOOD.DAT")));
    const auto before = list.Lines();
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.what);
        Put("CLUSTERS.DAT", row.bytes);
        EXPECT_FALSE(list.Load(folder.file("CLUSTERS.DAT")));
        // A find rather than a prefix test, so the text may follow a caption.
        EXPECT_NE(OnlyMessage().find("Unable to Open Cluster List File!"), std::string::npos);
        EXPECT_EQ(list.Lines(), before);
    }
}

// The catalogs of a field: every damaged file leaves the field query standing.
class BadCatalogs : public ::testing::Test {
protected:
    // Writes the region table, one instrument star and its finder star in the east region, and
    // empty extra catalogs, so each test damages one file in a tree built the same way.
    BadCatalogs() {
        tree.writeTable();
        tree.stars(test::RegionEast, {MakeInstrumentStar("00001", 0.05, 3.5, 9.0, 1.1, 0.9, 0, 0)});
        tree.finderStars(test::RegionEast, {{0.05, 3.5, 10.0f, "00001"}});
        tree.emptyExtras();
    }
    // Builds a new SkyCatalogs for each call, so nothing read by an earlier Open is reused. Stars
    // and galaxies are counted from the field of the given kind, quasars always from the
    // instrument field.
    FieldStatus Open(FieldKind kind = FieldKind::Instrument) {
        SkyCatalogs sky(tree.services, tree.opts);
        // The field arguments and date are the same on every call, so only the damaged file
        // changes between opens.
        const FieldStatus s = sky.OpenField(kind, {0.0, 0.2, 3.0, 4.0, 20}, 2452379.0L);
        stars = sky.field(kind).objects.Count();
        galaxies = sky.field(kind).galaxies.Count();
        quasars = sky.instrument.quasars.Count();
        return s;
    }
    test::CatalogTree tree;
    int stars = 0, galaxies = 0, quasars = 0;
};

TEST_F(BadCatalogs, RegionTable) {
    const Bytes good = EncodeRegionTable(tree.table);
    for (const BadFile& row : CommonRows(good)) {
        SCOPED_TRACE(row.what);
        tree.write(tree.opts.instrumentCatalogFolder + RegionTableName, row.bytes);
        // Any status other than Opened passes.
        EXPECT_NE(Open(), FieldStatus::Opened);
        EXPECT_EQ(stars, 0);
        tree.fakes.dialogs.clear();
    }
    std::vector<RegionRecord> nan = tree.table;
    // The east region's record sits at index RegionEast - 1.
    nan[test::RegionEast - 1] = {NaN, NaN, NaN, NaN};
    tree.write(tree.opts.instrumentCatalogFolder + RegionTableName, EncodeRegionTable(nan));
    // The status is not checked here, only that the NaN bounds yield no stars.
    Open();
    EXPECT_EQ(stars, 0);
}

TEST_F(BadCatalogs, RegionFiles) {
    const std::string path = tree.opts.instrumentCatalogFolder + RegionFileName(test::RegionEast);
    const Bytes good = EncodeInstrumentStars({MakeInstrumentStar("00001", 0.05, 3.5, 9.0, 1.1, 0.9, 0, 0)});
    std::vector<BadFile> rows = CommonRows(good);
    InstrumentStarRecord negative = MakeInstrumentStar("00002", 0.05, 3.5, 9.0, 1.1, 0.9, 0, 0);
    // A negative type code and the smallest 16-bit value for V.
    negative.spType = -7;
    negative.V = -32768;
    rows.push_back({"negative codes", EncodeInstrumentStars({negative})});
    rows.push_back({"oversized length byte", [&] {
                        Bytes b = good;
                        // Writes 255 at the byte 6 before the end of the first record; the row
                        // labels it a length byte.
                        b[InstrumentStarSize - 6] = 255;
                        return b;
                    }()});
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.what);
        tree.write(path, row.bytes);
        Open();
        // At most the one star the good file holds; a damaged file may yield none.
        EXPECT_LE(stars, 1);
        tree.fakes.dialogs.clear();
    }
    const std::string finder = tree.opts.finderCatalogFolder + RegionFileName(test::RegionEast);
    // Three finder stars, each with one bad value: a NaN right ascension, an infinite declination,
    // a NaN magnitude.
    tree.write(finder, EncodeFinderStars({{NaN, 3.5, 10.0f, "00001"}, {0.05, Inf, 10.0f, "00002"},
                                          {0.05, 3.5, static_cast<Single>(NaN), "00003"}}));
    Open(FieldKind::Finder);
    // None of the three may enter the finder field.
    EXPECT_EQ(stars, 0);
}

TEST_F(BadCatalogs, GalaxiesQuasarsAndTheIndex) {
    GalaxyRecord g = test::Galaxy("1", 0.05, 3.5, 12.0f);
    const std::string catalog = tree.opts.programFolder + tree.opts.galaxyCatalog;
    tree.galaxies({g});
    GalaxyRecord bad = g;
    bad.ra = NaN;
    GalaxyRecord inf = g;
    inf.magnitude = static_cast<Single>(Inf);
    GalaxyRecord far = g;
    far.dec = Inf;
    // Three damaged records come before the good one, and only g may be counted.
    tree.write(catalog, EncodeGalaxyCatalog({bad, inf, far, g}));
    Open();
    EXPECT_EQ(galaxies, 1);
    // An index whose marks point past the catalog, backwards or at negative records.
    for (std::int32_t mark : {-5, 1000000, std::numeric_limits<std::int32_t>::min()}) {
        std::vector<GalaxyIndexEntry> index = BuildGalaxyIndex({g});
        for (auto& e : index) e.record = mark;
        tree.write(GalaxyIndexName(catalog), EncodeGalaxyIndex(index));
        Open();
        tree.fakes.dialogs.clear();
    }
    for (const BadFile& row : CommonRows(EncodeGalaxyIndex(BuildGalaxyIndex({g})))) {
        SCOPED_TRACE(row.what);
        tree.write(GalaxyIndexName(catalog), row.bytes);
        Open();
        tree.fakes.dialogs.clear();
    }
    QuasarRecord q = test::Quasar("Q", 0.05, 3.5, 16.0f, 1.0f);
    QuasarRecord qn = q;
    qn.V = static_cast<Single>(NaN);
    QuasarRecord qz = q;
    qz.Z = static_cast<Single>(-Inf);
    // Both quasars are damaged, so the instrument field must have none.
    tree.write(tree.opts.programFolder + tree.opts.qsoCatalog, EncodeQuasarCatalog({qn, qz}));
    Open();
    EXPECT_EQ(quasars, 0);
}

TEST_F(BadCatalogs, QuasarListsPassOverDamagedRecords) {
    const QuasarRecord good = test::Quasar("Q good", 0.05, 3.5, 16.0f, 1.0f);
    auto with = [&](auto change) {
        QuasarRecord q = good;
        change(q);
        return q;
    };
    // Four records, each with one value that is huge or not finite, and the good record last.
    tree.quasars({with([](QuasarRecord& q) { q.ra = 5.8e179; }), with([](QuasarRecord& q) { q.dec = -1e300; }),
                  with([](QuasarRecord& q) { q.V = static_cast<Single>(NaN); }),
                  with([](QuasarRecord& q) { q.BV = static_cast<Single>(Inf); }), good});
    // Runs the report once for each of the sort codes 0 to 3.
    for (std::uint8_t sort = 0; sort < 4; ++sort) {
        reference::QSOReport report(tree.services, tree.opts);
        ASSERT_TRUE(report.Run({20.0f, sort}));
        // Under every sort, only the good record is listed.
        ASSERT_EQ(report.list(sort).Entries().size(), 1u);
        EXPECT_EQ(report.list(sort).Entries()[0].name, "Q good");
    }
    // Passing over the damaged records shows no dialog.
    EXPECT_TRUE(tree.fakes.dialogs.messages.empty());
}

TEST_F(BadCatalogs, OrbitFile) {
    OrbitRecord r;
    r.name = "Eros";
    r.number = "433";
    r.epoch = 2452000.5L;
    r.position = {1.6e8L, 3.0e7L, 1.0e7L};  // km
    r.velocity = {-3.0L, 24.0L, 2.0L};      // km/s
    r.H = 11;
    r.G = 0.15L;
    OrbitRecord nan = r;
    nan.position.x = NaN;
    OrbitRecord inf = r;
    inf.velocity.y = Inf;
    OrbitRecord still = r;
    still.velocity = {0, 0, 0};
    OrbitRecord body = r;
    body.centralBody = 200;
    // Each encoded row is a damaged record followed by good r; the zeros, cut and empty rows have
    // no good record.
    for (const BadFile& row : std::vector<BadFile>{{"NaN position", EncodeOrbitFile({nan, r})},
                                                   {"infinite velocity", EncodeOrbitFile({inf, r})},
                                                   {"no velocity", EncodeOrbitFile({still, r})},
                                                   {"unknown central body", EncodeOrbitFile({body, r})},
                                                   {"zeros", Bytes(2 * OrbitRecordSize, 0)},
                                                   {"cut short", Half(EncodeOrbitFile({r, r}))},
                                                   {"empty", {}}}) {
        SCOPED_TRACE(row.what);
        tree.write(tree.opts.orbitFile, row.bytes);
        // Built fresh for each row, after the orbit file has been written.
        TOrbitList list(tree.services, tree.opts);
        // When ComputeList refuses, the rest is skipped. When it accepts, each later step must run
        // on whatever it kept, and no result is checked.
        if (list.ComputeList(37000.0)) {
            list.SetFieldLimits({0, 24, -90, 90, 20});
            list.ComputeInField();
            list.Report();
            // Indices 0 and 1 are the two records a row holds at most; the calls run even if fewer
            // were kept.
            for (int i = 0; i < 2; ++i) {
                list.Elements(i);
                list.FormatForHotList(i);
            }
        }
        tree.fakes.dialogs.clear();
    }
}

}  // namespace
}  // namespace qnr
