// The journal's records: their line form read back as written, a journal cut
// at any byte of its last line (a crash mid-append) still read with every
// earlier record, and a journal that cannot be written said once.
#include <gtest/gtest.h>

#include "journal/Journal.h"
#include "support/Fakes.h"

namespace qnr::journal {
namespace {

Record Sample(int n) {
    Record r;
    r.kind = kind::Photometry;
    r.jd = 2452379.5 + n / 100.0;
    r.telescope = "1.0m Telescope";
    r.pointed = true;
    r.raHours = 12.7 + n;
    r.decDeg = -0.6;
    r.instrument = "Photometer";
    r.Set("filter", "V");
    r.Set("integration_s", "10.0");
    r.object = "SA 104-335";
    r.id = "Qnra-SA" + std::to_string(n);
    r.Value("V", 11.665 + n / 1000.0);
    r.Value("sky_rate", 123.25);
    return r;
}

TEST(JournalRecordTest, LinesReadBackAsWritten) {
    Record odd;
    odd.kind = kind::Classification;
    // Quotes, backslashes, a line break and Latin-1 letters stay one line.
    odd.id = "Gr\xfcn \"B\" \\ 1";
    odd.object = "HD 1\n2";
    odd.Set("sp_type", "B9.5 V");
    odd.source = "/home/ABbb/Qnra-star_a.CSP";
    Record bare;
    bare.kind = kind::PulsarMeasurement;
    const Record cases[] = {Sample(1), odd, bare};
    for (const Record& r : cases) {
        const std::string line = EncodeRecord(r);
        ASSERT_EQ(line.find('\n'), line.size() - 1) << line;
        for (unsigned char c : line.substr(0, line.size() - 1)) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << line;
        const ParsedLine back = ParseRecordLine(line.substr(0, line.size() - 1));
        ASSERT_TRUE(back.record) << back.error << ": " << line;
        EXPECT_EQ(*back.record, r) << line;
    }
}

TEST(JournalRecordTest, DamagedLinesAreReportedAndTheRestRead) {
    const std::string good = EncodeRecord(Sample(1));
    const struct {
        std::string line;
        const char* why;
    } bad[] = {{"{\"v\":1}", "no kind"}, {"{\"kind\":\"image\"}", "no version"}, {"{\"v\":9,\"kind\":\"image\"}", "future"},
               {"garbage", "not JSON"}, {"{\"v\":1,\"kind\":\"image\"} x", "trailing text"},
               {"{\"v\":1,\"kind\":\"ima", "cut"}};
    for (const auto& b : bad) {
        const JournalContents c = ReadJournalText(good + b.line + "\n\n" + good);
        EXPECT_EQ(c.records.size(), 2u) << b.why;
        ASSERT_EQ(c.damaged.size(), 1u) << b.why;
        EXPECT_EQ(c.damaged[0].line, 2) << b.why;
    }
}

TEST(JournalFileTest, ACrashAtAnyByteOfTheLastAppendLosesOnlyThatRecord) {
    test::TempFolder folder;
    test::FakePlatform fake;
    platform::Services services = fake.services();
    JournalFile journal(services, [&] { return folder.path(); });
    // A short last record: each cut costs a flushed write.
    Record last;
    last.kind = kind::Image;
    last.id = "Qnra-1";
    for (const Record& r : {Sample(1), Sample(2), last}) journal.Append(r);
    ASSERT_EQ(journal.lastCode(), 0);
    const auto whole = test::ReadAll(journal.path());
    const std::string text(whole.begin(), whole.end());
    const std::size_t lastStart = text.rfind('\n', text.size() - 2) + 1;
    for (std::size_t cut = lastStart; cut < text.size(); ++cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        test::WriteAll(journal.path(), std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)));
        const JournalContents before = ReadFolderJournal(fake.files, folder.path()).contents;
        ASSERT_EQ(before.records.size(), 2u);
        EXPECT_EQ(before.records[1], Sample(2));
        EXPECT_EQ(before.damaged.size(), cut == lastStart ? 0u : 1u);
        // The group observes on: the next record is whole, the cut one stays
        // one damaged line (or whole again when only its line break was lost).
        journal.Append(Sample(4));
        const JournalContents after = ReadFolderJournal(fake.files, folder.path()).contents;
        const bool onlyBreakLost = cut == text.size() - 1;
        ASSERT_EQ(after.records.size(), onlyBreakLost ? 4u : 3u);
        EXPECT_EQ(after.records.back(), Sample(4));
        EXPECT_EQ(after.damaged.size(), cut == lastStart || onlyBreakLost ? 0u : 1u);
    }
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

class FailingAppends final : public test::ForwardingFileSystem {
public:
    int appendRecord(const std::string& p, const platform::Bytes&) override {
        tried.push_back(p);
        return 5;
    }
    std::vector<std::string> tried;
};

TEST(JournalFileTest, AJournalThatCannotBeWrittenSaysSoOnce) {
    test::FakePlatform fake;
    FailingAppends files;
    platform::Services services = fake.services();
    services.files = &files;
    JournalFile journal(services, [] { return std::string("/nowhere/ABbb"); });
    journal.Append(Sample(1));
    journal.Append(Sample(2));
    EXPECT_EQ(files.tried, (std::vector<std::string>{"/nowhere/ABbb/Journal.jsonl", "/nowhere/ABbb/Journal.jsonl"}));
    EXPECT_NE(journal.lastCode(), 0);
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_EQ(fake.dialogs.messages[0].caption, JournalErrorCaption);
}

}  // namespace
}  // namespace qnr::journal
