// The file audit: every replacing write goes through writeFileAtomic (no
// program code writes files another way), a failed write is never reported
// as success, and names made from typed or catalog text stay in their folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "app/Options.h"
#include "ccd/CCD_Fits.h"
#include "ccd/CcdTestSupport.h"
#include "help/TextLists.h"
#include "observatory/HotList.h"
#include "radio/RadiOpts.h"
#include "support/Fakes.h"

namespace qnr {
namespace {

namespace fs = std::filesystem;
using namespace ccd;

// Outside the platform layer nothing opens, renames or copies a file for
// writing by itself: it would bypass the write-beside-and-rename.
TEST(FileAudit, OnlyThePlatformLayerWritesFiles) {
    // Each token is searched as a plain substring of every line, so a comment or string containing
    // one also counts; reading through std::ifstream matches none of them.
    const char* const raw[] = {"std::ofstream", "std::fstream", "fopen(", "std::rename", "::rename(", "fs::rename",
                               "filesystem::rename", "copy_file", "QSaveFile", "QIODevice::WriteOnly",
                               "QIODevice::ReadWrite", "QIODevice::Append"};
    std::vector<std::string> found;
    // Only the src tree is walked, never the tests, which write their own fixtures freely.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QNR_SOURCE_DIR) / "src")) {
        const std::string path = entry.path().generic_string();
        // generic_string gives '/' separators on every platform, so this one "/src/platform/" test
        // excludes the platform folder on Windows too.
        if (!entry.is_regular_file() || path.find("/src/platform/") != std::string::npos) continue;
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::string line;
        // n starts at 1, so each hit reads "path:line: text" with the line number an editor shows.
        for (int n = 1; std::getline(in, line); ++n)
            for (const char* token : raw)
                if (line.find(token) != std::string::npos) found.push_back(path + ":" + std::to_string(n) + ": " + line);
    }
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

// A file and its header are one piece; no two pieces include each other
// (the options reader once used its dialogs' checks while the dialogs read
// the options), and no headers include one another round a ring.
TEST(FileAudit, NoTwoPiecesIncludeEachOther) {
    const fs::path src = fs::path(QNR_SOURCE_DIR) / "src";
    std::map<std::string, std::set<std::string>> pieceIncludes, headerIncludes;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".cpp" && file.extension() != ".h")) continue;
        // The path relative to src without its extension names the piece, so "app/Options.cpp" and
        // "app/Options.h" both become "app/Options".
        const std::string name = fs::relative(file, src).generic_string();
        const std::string piece = name.substr(0, name.rfind('.'));
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            const auto open = line.find("#include \"");
            // Only lines beginning exactly with the quoted include form count; angle-bracket or
            // indented includes are skipped, and npos also fails this test.
            if (open != 0) continue;
            // 10 is the length of the opening `#include "`; the name is kept as written, so it
            // matches a piece only when includes are written relative to src.
            const std::string included = line.substr(10, line.find('"', 10) - 10);
            const std::string includedPiece = included.substr(0, included.rfind('.'));
            // A file including its own header is one piece, not a dependency.
            if (includedPiece != piece) pieceIncludes[piece].insert(includedPiece);
            // Header edges keep their extensions, so the ring search below runs over header files
            // rather than pieces.
            if (file.extension() == ".h") headerIncludes[name].insert(included);
        }
    }
    std::vector<std::string> mutual;
    for (const auto& [piece, included] : pieceIncludes)
        for (const std::string& other : included)
            if (piece < other && pieceIncludes.count(other) && pieceIncludes.at(other).count(piece))
                mutual.push_back(piece + " <-> " + other);
    EXPECT_TRUE(mutual.empty()) << ::testing::PrintToString(mutual);

    // Depth-first: a header met again while on the path closes a ring.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> rings;
    // state defaults to 0 through operator[], meaning not yet visited; included names with no
    // entry of their own are leaves.
    std::function<void(const std::string&)> visit = [&](const std::string& header) {
        state[header] = 1;
        if (auto it = headerIncludes.find(header); it != headerIncludes.end())
            for (const std::string& next : it->second) {
                // Meeting a header still on the path (state 1) is a back edge; only the edge that
                // closes the ring is recorded, e.g. "a.h -> b.h".
                if (state[next] == 1) rings.push_back(header + " -> " + next);
                else if (state[next] == 0) visit(next);
            }
        state[header] = 2;
    };
    // Starting from every unvisited header covers groups not reachable from one another.
    for (const auto& entry : headerIncludes)
        if (state[entry.first] == 0) visit(entry.first);
    EXPECT_TRUE(rings.empty()) << ::testing::PrintToString(rings);
}

TEST(FileAudit, PlainFileNamesStayInTheirFolder) {
    // Going by these pairs, '/', '\\', control characters and a leading dot become '_', while
    // spaces, parentheses and '+' stay; "../../etc/passwd" turns into "_._.._etc_passwd", and an
    // empty name into "_".
    const std::pair<std::string, std::string> cases[] = {
        {"NGC 224", "NGC 224"},      {"../../etc/passwd", "_._.._etc_passwd"}, {"a/b\\c", "a_b_c"},
        {".hidden", "_hidden"},      {"..", "_."},                             {"", "_"},
        {"line\r\nbreak", "line__break"}, {"M\x7F" "31", "M_31"},             {"Crab (B0531+21)", "Crab (B0531+21)"},
    };
    for (const auto& [typed, plain] : cases) {
        EXPECT_EQ(platform::PlainFileName(typed), plain) << typed;
        // This check holds for every row, whatever the expected text.
        EXPECT_EQ(platform::PlainFileName(typed).find('/'), std::string::npos);
    }
}

TEST(FileAudit, NamesFromTypedAndCatalogTextStayInTheirFolder) {
    test::TempFolder folder;
    test::FakePlatform fakes;
    test::SaveChooser chooser;
    platform::Services services = fakes.services();
    // The recording chooser replaces the save dialog, so the offered name and folder can be read
    // back afterwards.
    services.chooser = &chooser;

    // A hot list named by the student.
    app::OptsRec opts;
    opts.usersFolder = folder.path();
    observatory::HotList hot(services, opts);
    hot.SetCurrentPath(folder.file("Quenara.HTL"));
    ASSERT_TRUE(hot.StartNewList("../../tmp/evil"));
    // The traversal text in the new list's name must not move the list out of the users folder.
    EXPECT_EQ(platform::FolderOf(hot.currentPath()), folder.path());
    ASSERT_TRUE(hot.Save());
    // The list is saved under the plain form of its name with .HTL added.
    EXPECT_TRUE(fs::exists(folder.file("_._.._tmp_evil.HTL")));

    // A camera image named after a hot-list target or a catalog object.
    FITSFileObj fits(services);
    ImgArrayObj image;
    image.Allocate(4, 3);
    FitsHeader header;
    header.width = 4;
    header.height = 3;
    // The chooser has no answer queued, and Save is expected to return false; what this checks is
    // the default name and start folder it offered.
    EXPECT_FALSE(fits.Save(image, header, ObjectName(true, "../M 31/core", "") + "-01.FIT", folder.path()));
    ASSERT_EQ(chooser.saves.size(), 1u);
    EXPECT_EQ(chooser.saves[0].defaultName, "_._M 31_core-01.FIT");
    EXPECT_EQ(chooser.saves[0].startFolder, folder.path());
}

// A file system whose every replacing write fails as a full disk would.
class FullDisk final : public test::ForwardingFileSystem {
public:
    // Every atomic write returns a nonzero result, while copies still reach the forwarded file
    // system.
    int writeFileAtomic(const std::string&, const platform::Bytes&) override { return 101; }
    int copyFile(const std::string& a, const std::string& b) override { return real.copyFile(a, b); }
};

TEST(FileAudit, AFailedWriteIsNeverReportedAsSuccess) {
    test::TempFolder folder;
    test::FakePlatform fakes;
    FullDisk disk;
    test::SaveChooser chooser;
    platform::Services services = fakes.services();
    services.files = &disk;
    services.chooser = &chooser;

    // Each row pairs a label for SCOPED_TRACE with one saver, so a failure names the saver that
    // misreported.
    struct Row {
        const char* what;
        std::function<bool()> save;
    };
    app::OptsRec hotOpts;
    hotOpts.usersFolder = folder.path();
    observatory::HotList hot(services, hotOpts);
    hot.SetCurrentPath(folder.file("Quenara.HTL"));
    // The list needs an entry so that Save has something to write.
    hot.Add(observatory::ObjctDat{"M 31", 0.7L, 41.3L, ""});
    app::OptsObj options(services);
    options.InitIdentification(app::OptionsFileName, app::ProgramVersion);
    radio::RadiOptsObj radio(services, false);
    FITSFileObj fits(services);
    ImgArrayObj image;
    image.Allocate(4, 3);
    FitsHeader header;
    header.width = 4;
    header.height = 3;
    const Row rows[] = {
        {"hot list", [&] { return hot.Save(); }},
        {"options", [&] { return options.Save(folder.path()); }},
        {"radio options", [&] { return radio.Write(folder.path()); }},
        {"FITS image",
         [&] {
             // The chooser answers with a path, so the dialog is not what stops the save; the
             // write itself fails.
             chooser.answers = {folder.file("IMAGE.FIT")};
             return fits.Save(image, header, "IMAGE.FIT", folder.path());
         }},
        {"report text",
         [&] {
             chooser.answers = {folder.file("REPORT.TXT")};
             return help::SaveReportText({"a line"}, platform::FileChoice{"Save", folder.path(), "", "REPORT.TXT", "TXT"},
                                         services)
                 .has_value();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Clearing the dialogs per row makes the message check belong to this saver alone.
        fakes.dialogs.clear();
        EXPECT_FALSE(row.save());
        EXPECT_FALSE(fakes.dialogs.messages.empty());
        // No saver leaves a file at the hot list's path, since no write reaches the disk.
        EXPECT_FALSE(fs::exists(folder.file("Quenara.HTL")));
    }
    // After its failed save the hot list still counts as unsaved.
    EXPECT_FALSE(hot.saved());
}

}  // namespace
}  // namespace qnr
