// The file audit: every replacing write goes through writeFileAtomic (no
// program code writes files another way), a failed write is never reported
// as success, and names made from typed or catalog text stay in their folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    const char* const raw[] = {"std::ofstream", "std::fstream", "fopen(", "std::rename", "::rename(", "fs::rename",
                               "filesystem::rename", "copy_file", "QSaveFile", "QIODevice::WriteOnly",
                               "QIODevice::ReadWrite", "QIODevice::Append"};
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QNR_SOURCE_DIR) / "src")) {
        const std::string path = entry.path().generic_string();
        if (!entry.is_regular_file() || path.find("/src/platform/") != std::string::npos) continue;
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            for (const char* token : raw)
                if (line.find(token) != std::string::npos) found.push_back(path + ":" + std::to_string(n) + ": " + line);
    }
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

TEST(FileAudit, PlainFileNamesStayInTheirFolder) {
    const std::pair<std::string, std::string> cases[] = {
        {"NGC 224", "NGC 224"},      {"../../etc/passwd", "_._.._etc_passwd"}, {"a/b\\c", "a_b_c"},
        {".hidden", "_hidden"},      {"..", "_."},                             {"", "_"},
        {"line\r\nbreak", "line__break"}, {"M\x7F" "31", "M_31"},             {"Crab (B0531+21)", "Crab (B0531+21)"},
    };
    for (const auto& [typed, plain] : cases) {
        EXPECT_EQ(platform::PlainFileName(typed), plain) << typed;
        EXPECT_EQ(platform::PlainFileName(typed).find('/'), std::string::npos);
    }
}

TEST(FileAudit, NamesFromTypedAndCatalogTextStayInTheirFolder) {
    test::TempFolder folder;
    test::FakePlatform fakes;
    test::SaveChooser chooser;
    platform::Services services = fakes.services();
    services.chooser = &chooser;

    // A hot list named by the student.
    app::OptsRec opts;
    opts.usersFolder = folder.path();
    observatory::HotList hot(services, opts);
    hot.SetCurrentPath(folder.file("Quenara.HTL"));
    ASSERT_TRUE(hot.StartNewList("../../tmp/evil"));
    EXPECT_EQ(platform::FolderOf(hot.currentPath()), folder.path());
    ASSERT_TRUE(hot.Save());
    EXPECT_TRUE(fs::exists(folder.file("_._.._tmp_evil.HTL")));

    // A camera image named after a hot-list target or a catalog object.
    FITSFileObj fits(services);
    ImgArrayObj image;
    image.Allocate(4, 3);
    FitsHeader header;
    header.width = 4;
    header.height = 3;
    EXPECT_FALSE(fits.Save(image, header, ObjectName(true, "../M 31/core", "") + "-01.FIT", folder.path()));
    ASSERT_EQ(chooser.saves.size(), 1u);
    EXPECT_EQ(chooser.saves[0].defaultName, "_._M 31_core-01.FIT");
    EXPECT_EQ(chooser.saves[0].startFolder, folder.path());
}

// A file system whose every replacing write fails as a full disk would.
class FullDisk final : public test::ForwardingFileSystem {
public:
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

    struct Row {
        const char* what;
        std::function<bool()> save;
    };
    app::OptsRec hotOpts;
    hotOpts.usersFolder = folder.path();
    observatory::HotList hot(services, hotOpts);
    hot.SetCurrentPath(folder.file("Quenara.HTL"));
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
        fakes.dialogs.clear();
        EXPECT_FALSE(row.save());
        EXPECT_FALSE(fakes.dialogs.messages.empty());
        EXPECT_FALSE(fs::exists(folder.file("Quenara.HTL")));
    }
    EXPECT_FALSE(hot.saved());
}

}  // namespace
}  // namespace qnr
