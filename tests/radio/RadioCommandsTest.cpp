// qnrtool pulsar and options show --radio, run through the registry.
#include "radio/cli/RadioCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "app/cli/AppCommands.h"
#include "radio/Pulsars.h"
#include "radio/RadiOpts.h"
#include "support/Fakes.h"
#include "support/ToolRun.h"
#include "tool/Registry.h"

namespace qnr::radio {
namespace {

using qnr::test::ToolKeys;

class RadioCommandsTest : public ::testing::Test {
protected:
    // Both registries are filled, since "options show" comes from the app commands and "pulsar"
    // and "receiver" from the radio commands.
    RadioCommandsTest() {
        RegisterCommands(registry);
        app::RegisterCommands(registry);
        // Set before `services` is copied from the fake, so the commands see these temporary
        // folders as the program and user-data folders.
        fake.identity.program = program.path();
        fake.identity.userData = userData.path();
        services = fake.services();
        PulsarRecord crab;
        crab.jName = "0534+2200";
        crab.bName = "0531+21";
        crab.ra = 5.5755472L;
        crab.dec = 22.0144722L;
        crab.period = 0.0333924123L;
        crab.periodDerivative = 4.2096e-13L;
        crab.epoch = 2448743.5L;
        crab.dm = 56.77f;
        crab.w50 = 3;
        crab.s400 = 550;
        crab.s600 = 167.6f;
        crab.s1400 = 14;
        // One Crab line, CRLF-terminated, written as PULSARS.DAT in the program folder; the
        // commands read this file when no --catalog is given.
        const std::string line = FormatCatalogLine(crab) + "\r\n";
        test::WriteAll(program.file("PULSARS.DAT"), std::vector<std::uint8_t>(line.begin(), line.end()));
    }
    // Runs argv through the registry and captures the exit code, stdout and stderr.
    test::ToolRun Run(std::vector<std::string> argv) { return test::RunTool(registry, services, argv); }

    tool::Registry registry;
    test::TempFolder program, userData;
    test::FakePlatform fake;
    platform::Services services;
};

TEST_F(RadioCommandsTest, PulsarGivesItsValuesAndTheDispersionDelay) {
    // The name is given with its B prefix, while the output gives the J2000 name as "J" plus the
    // catalog field.
    const test::ToolRun run = Run({"pulsar", "B0531+21", "--delay-mhz", "1400,400", "--date", "2002-04-14"});
    ASSERT_EQ(run.code, 0) << run.err;
    auto k = ToolKeys(run.out);
    EXPECT_EQ(k["name"], "J0534+2200");
    EXPECT_EQ(k["b1950_name"], "B0531+21");
    EXPECT_EQ(k["dm"], "56.77");
    // Against the textbook 4.149 ms x DM x (f1^-2 - f2^-2), f in GHz.
    const double expected = 4.149 * 56.77 * (std::pow(0.4, -2) - std::pow(1.4, -2));
    EXPECT_NEAR(std::stod(k["delay_ms"]), expected, expected * 1e-3);
    // The frequencies were given as 1400,400, yet the lower one is reported as 400 either way.
    EXPECT_EQ(k["delay_low_mhz"], "400");
    // 2002-04-14 is 3635 days after the epoch: P grows by Pdot x t.
    EXPECT_NEAR(std::stod(k["period_s"]), 0.0333924123 + 3635 * 86400 * 4.2096e-13, 1e-12);
    // With the default density of 0.03 per cm³, 56.77 / 0.03 = 1892 pc, or 1.892 kpc; with
    // --density 0.1 it drops to 0.5677 kpc.
    EXPECT_NEAR(std::stod(k["distance_kpc"]), 56.77 / 0.03 / 1000, 1e-6);
    EXPECT_NEAR(std::stod(ToolKeys(Run({"pulsar", "0534+2200", "--density", "0.1"}).out)["distance_kpc"]), 0.5677, 1e-6);

    // Without a name the command lists the catalog: a count, then one "J B" pair per pulsar.
    auto list = ToolKeys(Run({"pulsar"}).out);
    EXPECT_EQ(list["pulsars"], "1");
    EXPECT_EQ(list["pulsar.1"], "J0534+2200 B0531+21");
}

TEST_F(RadioCommandsTest, PulsarRefusesBadWordsAndUnknownNames) {
    const struct {
        std::vector<std::string> argv;
        int code;
    } rows[] = {
        {{"pulsar", "B0531+21", "--delay-mhz", "400"}, 2},
        {{"pulsar", "B0531+21", "--delay-mhz", "0,1400"}, 2},
        {{"pulsar", "--delay-mhz", "400,1400"}, 2},
        {{"pulsar", "B0531+21", "--date", "2002-13-01"}, 2},
        {{"pulsar", "B0531+21", "B0329+54"}, 2},
        {{"pulsar", "B0531+21", "--loud"}, 2},
        {{"pulsar", "B0329+54"}, 1},
        {{"pulsar", "--catalog", "/nonexistent/PULSARS.DAT"}, 1},
    };
    // Code 2 is a usage error (one frequency, a zero one, no name, month 13, two names, an unknown
    // flag) and code 1 a failed lookup or catalog; both also write to stderr.
    for (const auto& r : rows) {
        const test::ToolRun run = Run(r.argv);
        EXPECT_EQ(run.code, r.code) << r.argv.back() << ": " << run.err;
        EXPECT_FALSE(run.err.empty());
    }
}

// A name two pulsars share is refused, with both J2000 names to choose from.
TEST_F(RadioCommandsTest, PulsarRefusesAnAmbiguousName) {
    PulsarRecord a;
    a.jName = "1705-4040Q";
    a.bName = "1701-40Q";
    a.ra = 17.1;
    a.dec = -40.7L;
    a.period = 0.5L;
    a.epoch = 2452275.5L;
    a.dm = 1606;
    // The copy shares the B name and differs only in its J name and DM, which makes the B name
    // ambiguous.
    PulsarRecord b = a;
    b.jName = "1705-4044Q";
    b.dm = 649;
    const std::string text = FormatCatalogLine(a) + "\r\n" + FormatCatalogLine(b) + "\r\n";
    test::WriteAll(program.file("TWINS.DAT"), std::vector<std::uint8_t>(text.begin(), text.end()));
    // The receiver is given "1701-40q" in lower case with no prefix and still finds both pulsars,
    // so it refuses for the same reason.
    for (const std::vector<std::string>& argv :
         {std::vector<std::string>{"pulsar", "B1701-40Q", "--catalog", program.file("TWINS.DAT")},
          std::vector<std::string>{"receiver", "--pulsar", "1701-40q", "--mhz", "400", "--seconds", "1", "--csv",
                                   userData.file("x.csv"), "--catalog", program.file("TWINS.DAT")}}) {
        const test::ToolRun run = Run(argv);
        EXPECT_EQ(run.code, 1) << argv[0];
        EXPECT_NE(run.err.find("names 2 pulsars"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("J1705-4040Q J1705-4044Q"), std::string::npos) << run.err;
        // No pulsar values are printed once the name is refused.
        EXPECT_EQ(run.out.find("dm = "), std::string::npos);
    }
    // Its J2000 name is unique.
    const test::ToolRun one = Run({"pulsar", "J1705-4044Q", "--catalog", program.file("TWINS.DAT")});
    EXPECT_EQ(one.code, 0) << one.err;
    EXPECT_EQ(ToolKeys(one.out)["dm"].substr(0, 3), "649");
}

TEST_F(RadioCommandsTest, ReceiverWritesTheRecordedSamplesAsCsv) {
    const std::string csv = userData.file("crab.csv");
    const std::vector<std::string> argv = {"receiver", "--pulsar", "B0531+21", "--mhz", "600", "--seconds", "3",
                                           "--seed", "5", "--csv", csv};
    const test::ToolRun run = Run(argv);
    ASSERT_EQ(run.code, 0) << run.err;
    auto k = ToolKeys(run.out);
    EXPECT_EQ(k["pulsar"], "J0534+2200");
    EXPECT_EQ(k["sweep_s"], "1");  // 1600 points of 2.5 ms cover 3 s
    EXPECT_EQ(k["dt_s"], "0.0025");
    // 3 s at 2.5 ms per sample gives 1200 rows.
    EXPECT_EQ(k["rows"], "1200");
    EXPECT_EQ(k["aperture_m"], "100");
    const auto bytes = test::ReadAll(csv);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.substr(0, text.find('\n')), "time_s,intensity");
    // A header line plus 1200 rows, each ending in a newline, gives 1201 newlines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1201);
    EXPECT_NE(text.find("\n0.00250,"), std::string::npos);
    // The same seed gives the same file.
    ASSERT_EQ(Run(argv).code, 0);
    EXPECT_EQ(test::ReadAll(csv), bytes);

    const struct {
        std::vector<std::string> argv;
        int code;
    } rows[] = {
        {{"receiver", "--pulsar", "B0531+21", "--mhz", "300", "--seconds", "3", "--csv", csv}, 2},
        {{"receiver", "--pulsar", "B0531+21", "--mhz", "600", "--seconds", "100", "--csv", csv}, 2},
        {{"receiver", "--pulsar", "B0531+21", "--mhz", "600", "--seconds", "3"}, 2},
        {{"receiver", "--pulsar", "B0329+54", "--mhz", "600", "--seconds", "3", "--csv", csv}, 1},
        {{"receiver", "--pulsar", "B0531+21", "--mhz", "600", "--seconds", "3", "--csv", "/nonexistent/x.csv"}, 1},
    };
    // argv[4] and argv[6] are the --mhz and --seconds values, printed to tell the rows apart.
    for (const auto& r : rows) EXPECT_EQ(Run(r.argv).code, r.code) << r.argv[4] << " " << r.argv[6];
}

TEST_F(RadioCommandsTest, OptionsShowRadioListsTheFileLikeTheMainOne) {
    RadiOptsObj o(services, false);
    // The program folder serves as both folders, so Write puts the file where the command will
    // read it.
    o.Init(RadioOptionsFileName, program.path(), RadioOptionsVersion, program.path());
    o.rec.aperture = 305;
    o.rec.siteName = "Quenara Valley";
    ASSERT_TRUE(o.Write(program.path()));
    const test::ToolRun run = Run({"options", "show", "--radio", program.file(RadioOptionsFileName)});
    ASSERT_EQ(run.code, 0) << run.err;
    auto k = ToolKeys(run.out);
    EXPECT_EQ(k["source"], program.file(RadioOptionsFileName));
    EXPECT_EQ(k["aperture_m"], "305");
    EXPECT_EQ(k["site_name"], "Quenara Valley");
    EXPECT_EQ(k["site_latitude_deg"], "38.43");
    EXPECT_EQ(k["horizon_limit_deg"], "10.0");
    EXPECT_EQ(k["sound_sample_rate_hz"], "5512");
    EXPECT_EQ(k["max_rate_index"], "5");
    // The source line comes first in the output.
    EXPECT_EQ(run.out.rfind("source = ", 0), 0u);

    EXPECT_EQ(Run({"options", "show", "--radio", program.file("NONE.INI")}).code, 1);
    // A length byte of 3 and "1.1": a four-byte file far short of a full record.
    test::WriteAll(program.file("SHORT.INI"), {3, '1', '.', '1'});
    EXPECT_EQ(Run({"options", "show", "--radio", program.file("SHORT.INI")}).code, 1);
    // Two paths after --radio is a usage error, code 2.
    EXPECT_EQ(Run({"options", "show", "--radio", "a", "b"}).code, 2);
}

}  // namespace
}  // namespace qnr::radio
