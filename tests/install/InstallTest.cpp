// The install as a lab's administrator makes it: `cmake --install` of this
// build into a fresh prefix, then the installed programs on the installed data
// tree, started from a folder of their own as a student's desktop starts them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Fakes.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string out;
};

// Runs a shell command line, standard error folded into the output.
Outcome Shell(const std::string& command) {
    const qnr::test::ShellRun run = qnr::test::RunShell(command);
    return Outcome{run.code, run.out};
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file under a folder with its size, to see that nothing was added or changed.
std::string Listing(const fs::path& root) {
    std::string out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out += e.path().string() + (e.is_regular_file() ? " " + std::to_string(e.file_size()) : "/") + "\n";
    return out;
}

// Copying the data tree is most of the test's time: into memory when there is room.
fs::path ScratchFolder() {
    struct statvfs shm {};
    if (::statvfs("/dev/shm", &shm) == 0 && static_cast<double>(shm.f_bavail) * shm.f_frsize > 1e9) return "/dev/shm";
    return fs::temp_directory_path();
}

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = ScratchFolder() / ("qnr-install-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        prefix_ = root_ / "prefix";
        const auto start = std::chrono::steady_clock::now();
        install_ = Shell("'" QNR_CMAKE "' --install '" QNR_BUILD_DIR "' --prefix " + Quoted(prefix_));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("cmake --install took %.1f s\n", seconds);
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    void SetUp() override {
        ASSERT_EQ(install_.code, 0) << install_.out;
        home_ = root_ / ("home-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(home_);
        fs::create_directories(home_ / "work");
    }

    // A program of the prefix started in the user's own folder, with the
    // user's own home and per-user data folder.
    Outcome Installed(const std::string& program, const std::string& args, const std::string& before = "") const {
        Outcome run = Shell("cd " + Quoted(home_ / "work") + " && HOME=" + Quoted(home_) + " XDG_DATA_HOME=" +
                        Quoted(home_ / "data") + " QT_QPA_PLATFORM=offscreen " + before +
                        Quoted(prefix_ / "bin" / program) + " " + args + "; echo \"exit=$?\"");
        const auto at = run.out.rfind("exit=");
        if (at == std::string::npos) return Outcome{-1, run.out};
        return Outcome{std::stoi(run.out.substr(at + 5)), run.out.substr(0, at)};
    }

    fs::path Data(const std::string& relative) const { return prefix_ / "share" / relative; }

    static inline fs::path root_, prefix_;
    static inline Outcome install_;
    fs::path home_;
};

const std::string Id = QNR_DESKTOP_ID;

TEST_F(InstallTest, EachFileGoesToItsUsualPlace) {
    std::vector<std::string> executables{"qnrtool"};
#ifdef QNR_WITH_GUI
    executables.push_back("quenara");
    for (const std::string& icon : {"scalable/apps/" + Id + ".svg", "16x16/apps/" + Id + ".png",
                                    "48x48/apps/" + Id + ".png", "256x256/apps/" + Id + ".png"})
        EXPECT_TRUE(fs::is_regular_file(Data("icons/hicolor/" + icon))) << icon;
    const std::string entry = Slurp(Data("applications/" + Id + ".desktop"));
    EXPECT_NE(entry.find("\nName=Quenara Observatory\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nExec=quenara\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=" + Id + "\n"), std::string::npos) << entry;
    const std::string metainfo = Slurp(Data("metainfo/" + Id + ".metainfo.xml"));
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + Id + ".desktop</launchable>"), std::string::npos);
#endif
    for (const std::string& program : executables) {
        struct stat st {};
        ASSERT_EQ(::stat((prefix_ / "bin" / program).c_str(), &st), 0) << program;
        EXPECT_TRUE(st.st_mode & S_IXOTH) << program;
    }
    for (const char* file : {"quenara/CGSC/TABLES/REGIONS.BIN", "quenara/FGSC/TABLES/REGIONS.BIN",
                             "quenara/Quenara.HTL", "quenara/SPECTRA/JSPECT2/JSPEC2.SPI", "quenara/QnRMnHlp.LST",
                             "quenara/QNRMAIN.HLP", "man/man1/qnrtool.1.gz", "man/man1/quenara.1.gz",
                             "doc/quenara/copyright", "doc/quenara/data-sources"})
        EXPECT_TRUE(fs::is_regular_file(Data(file))) << file;
    // The data tree holds data alone, readable by everyone, and nothing else
    // goes under the prefix: no executable, no options file, no folder of a user.
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(Data("quenara"))) {
        if (!e.is_regular_file()) continue;
        ++files;
        const auto perms = e.status().permissions();
        EXPECT_EQ(perms & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec), fs::perms::none)
            << e.path();
        EXPECT_NE(perms & fs::perms::others_read, fs::perms::none) << e.path();
        const std::string ext = e.path().extension().string();
        EXPECT_TRUE(ext != ".INI" && ext != ".BAK" && ext != ".LOG") << e.path();
    }
    EXPECT_GT(files, 1000);
    for (const auto& top : fs::directory_iterator(prefix_)) {
        const std::string name = top.path().filename().string();
        EXPECT_TRUE(name == "bin" || name == "share") << name;
    }
}

// datatree check and help check take the installed tree from the program's
// own location; an answer key from the installed tool is the built tool's.
TEST_F(InstallTest, TheInstalledToolFindsItsDataTree) {
    const Outcome check = Installed("qnrtool", "datatree check --quiet");
    EXPECT_EQ(check.code, 0) << check.out;
    EXPECT_NE(check.out.find("data tree ok"), std::string::npos) << check.out;
    const Outcome help = Installed("qnrtool", "help check");
    EXPECT_EQ(help.code, 0) << help.out;
    EXPECT_NE(help.out.find("missing = 0\n"), std::string::npos) << help.out;

    const std::string m87 = "field --ra-hours 12.51373 --dec-deg 12.39111 --size-arcmin 4 --json";
    const Outcome installed = Installed("qnrtool", m87);
    const Outcome built = Shell("cd " + Quoted(home_ / "work") + " && '" QNRTOOL "' " + m87);
    EXPECT_EQ(installed.code, 0) << installed.out;
    EXPECT_EQ(built.code, 0) << built.out;
    EXPECT_NE(installed.out.find("\"kind\": 1"), std::string::npos) << installed.out;  // the galaxy itself
    EXPECT_EQ(installed.out, built.out);
}

// Options are read from the user's own folder, else from the folder of the
// options for all users (PREFIX/etc/quenara for a prefix other than /usr);
// the user's data folder is made, the folder the tool was started in is where
// its relative paths go, and the prefix is left as it was.
TEST_F(InstallTest, UserDataStayOutOfThePrefix) {
    const std::string before = Listing(prefix_);
    const Outcome none = Installed("qnrtool", "options show");
    EXPECT_EQ(none.code, 0) << none.out;
    EXPECT_NE(none.out.find("source = defaults\n"), std::string::npos) << none.out;
    EXPECT_TRUE(fs::is_directory(home_ / "data/ZARN/QUENARA"));

    const fs::path allUsers = root_ / "prefix/etc/quenara";
    fs::create_directories(allUsers);
    const Outcome written = Installed("qnrtool", "options defaults " + Quoted(allUsers / "QNR_OPTS.INI"));
    ASSERT_EQ(written.code, 0) << written.out;
    const Outcome shared = Installed("qnrtool", "options show");
    EXPECT_NE(shared.out.find("source = " + (allUsers / "QNR_OPTS.INI").string() + "\n"), std::string::npos)
        << shared.out;
    const Outcome own = Installed("qnrtool", "options defaults mine.INI");
    ASSERT_EQ(own.code, 0) << own.out;
    EXPECT_TRUE(fs::exists(home_ / "work/mine.INI"));  // relative to where it was started
    fs::rename(home_ / "work/mine.INI", home_ / "data/ZARN/QUENARA/QNR_OPTS.INI");
    const Outcome mine = Installed("qnrtool", "options show");
    EXPECT_NE(mine.out.find("source = " + (home_ / "data/ZARN/QUENARA/QNR_OPTS.INI").string() + "\n"),
              std::string::npos)
        << mine.out;
    fs::remove_all(root_ / "prefix/etc");
    EXPECT_EQ(Listing(prefix_), before);
}

#ifdef QNR_WITH_GUI
// The installed observatory starts (offscreen) from the user's folder, makes
// the per-user data folder and writes nothing under the prefix.
TEST_F(InstallTest, TheInstalledObservatoryStarts) {
    const std::string before = Listing(prefix_);
    const Outcome run = Installed("quenara", "", "timeout 3 ");
    EXPECT_EQ(run.code, 124) << run.out;  // still running when stopped
    EXPECT_TRUE(fs::is_directory(home_ / "data/ZARN/QUENARA")) << run.out;
    EXPECT_TRUE(fs::is_empty(home_ / "work"));
    EXPECT_EQ(Listing(prefix_), before);
}
#endif

}  // namespace
