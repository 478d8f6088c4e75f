// The help check opens every topic of a list as the viewer does.
#include <gtest/gtest.h>

#include "help/HelpCheck.h"
#include "support/Fakes.h"

namespace qnr::help {
namespace {

void Write(const test::TempFolder& dir, const std::string& name, const std::string& text) {
    test::WriteAll(dir.file(name), std::vector<std::uint8_t>(text.begin(), text.end()));
}

TEST(HelpCheck, FindsMissingFilesTopicsEmptyTextAndBrokenLinks) {
    test::TempFolder dir;
    platform::StdFileSystem files;
    const std::string body = "A line long enough for the viewer to call it text.\r\n";
    Write(dir, "Win.LST",
          "\"Using It\" \"win.hlp\"\r\n"
          "\"Parts\" \"begin\"\r\n"
          "\"Dial\" \"MANY.HLP\"\r\n"
          "\"Knob\" \"many.hlp\"\r\n"
          "\"Short\" \"many.hlp\"\r\n"
          "\"Parts\" \"end\"\r\n"
          "\"Gone\" \"nowhere.hlp\"\r\n");
    Write(dir, "WIN.HLP", body + "\r\nRELATED TOPICS\r\n  Dial\r\n  Lever\r\n");
    Write(dir, "many.hlp", "*Dial*\r\n" + body + "*Short*\r\nToo short.\r\n*End*\r\n");
    Write(dir, "Other.lst", "\"Alone\" \"alone.hlp\"\r\n");
    Write(dir, "alone.hlp", body);

    // Names match without regard to case; a list named twice is read once.
    const HelpCheckReport r = CheckHelpLists(dir.path(), {"win.lst", "WIN.LST", "", "other.LST", "Absent.LST"}, files);
    EXPECT_EQ(r.lists, (std::vector<std::string>{"Win.LST", "Other.lst"}));
    EXPECT_EQ(r.absent, (std::vector<std::string>{"Absent.LST"}));
    EXPECT_EQ(r.topics, 6);
    EXPECT_EQ(r.missing, (std::vector<std::string>{"win.lst: Knob", "win.lst: Short", "win.lst: Gone"}));
    EXPECT_EQ(r.broken, (std::vector<std::string>{"win.lst: Using It -> Lever"}));
}

}  // namespace
}  // namespace qnr::help
