// qnrtool spectrum on the bundled data tree: an A0 V star shows H-beta to
// H-epsilon at rest, a K giant Ca II K and H and the G band, 3C 273 and
// NGC 4889 of the hot list their lines at (1 + z); Vega and Arcturus with
// the whole sky; the saved file is the recorded one; the help list's topics
// are all there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "help/Helplst.h"
#include "help/Helptxt.h"
#include "help/TextLists.h"
#include "spectroscopy/SpectrumFiles.h"
#include "spectroscopy/cli/SpectrumCommand.h"
#include "support/Fakes.h"
#include "support/ToolRun.h"
#include "tool/Registry.h"

namespace qnr::spectroscopy {
namespace {

using qnr::test::ToolKeys;

struct Channel {
    double w = 0;
    long counts = 0;
};

class SpectrumCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.identity.program = QNR_PROGRAM_FOLDER "/";
        RegisterSpectrumCommand(registry);
    }
    test::ToolRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), "spectrum");
        return test::RunTool(registry, fake.services(), args);
    }
    // Records the object at (ra, dec) over [lo, hi] to S/N 1000 (2002-04-15 05:00 UT).
    std::map<std::string, std::string> Record(double ra, double dec, int telescope, int lo, int hi,
                                              bool wholeSky = false) {
        std::vector<std::string> args = {"--ra-hours", std::to_string(ra), "--dec-deg", std::to_string(dec), "--date",
                                         "2002-04-15", "--time", "05:00:00", "--telescope", std::to_string(telescope),
                                         "--min-a", std::to_string(lo), "--max-a", std::to_string(hi), "--seed", "7",
                                         "-o", folder.file("s.csp"), "--csv", folder.file("s.csv")};
        if (wholeSky) args.push_back("--whole-sky");
        const test::ToolRun run = Run(args);
        EXPECT_EQ(run.code, 0) << run.err;
        channels.clear();
        const std::vector<std::uint8_t> bytes = test::ReadAll(folder.file("s.csv"));
        std::istringstream csv(std::string(bytes.begin(), bytes.end()));
        std::string line;
        std::getline(csv, line);
        EXPECT_EQ(line, "wavelength_a,counts");
        while (std::getline(csv, line)) {
            const auto comma = line.find(',');
            channels.push_back({std::stod(line.substr(0, comma)), std::stol(line.substr(comma + 1))});
        }
        EXPECT_EQ(channels.size(), 600u);
        return ToolKeys(run.out);
    }
    // The wavelength of the lowest (or highest) channel within 20 A of w.
    double Extreme(double w, bool lowest) const {
        const Channel* best = nullptr;
        for (const Channel& c : channels)
            if (std::fabs(c.w - w) <= 20 && (!best || (lowest ? c.counts < best->counts : c.counts > best->counts)))
                best = &c;
        return best ? best->w : 0;
    }
    double ChannelWidth() const { return channels[1].w - channels[0].w; }

    test::TempFolder folder;
    test::FakePlatform fake;
    tool::Registry registry;
    std::vector<Channel> channels;
};

TEST_F(SpectrumCommandTest, A0DwarfShowsTheBalmerLinesAtRest) {
    // HIP star 00289-05106 (V 7.33, A0 V) beside 3C 273.
    auto k = Record(12.433567, 2.042, 1, 3800, 4900);
    EXPECT_EQ(k["object"], "00289-05106");
    EXPECT_EQ(k["sptype"], "A0V");
    EXPECT_GT(std::stod(k["snr"]), 1000);
    EXPECT_LT(std::stod(k["snr"]), 1005);  // within one firing of the stop
    for (double rest : {4861.3, 4340.5, 4101.7, 3970.1})
        EXPECT_NEAR(Extreme(rest, true), rest, ChannelWidth()) << rest;

    // The saved file holds the same channels, scaled to the largest.
    const SpectrumTable t = ReadCsp(*fake.services().files, folder.file("s.csp"));
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.intervals(), 599);
    long largest = 0;
    for (const Channel& c : channels) largest = std::max(largest, c.counts);
    for (std::size_t i = 0; i < 600; i += 37)
        EXPECT_NEAR(t.values()[i], static_cast<double>(channels[i].counts) / largest, 5e-7);
}

TEST_F(SpectrumCommandTest, KGiantShowsCalciumAndTheGBand) {
    auto k = Record(12.346867, 15.541, 1, 3800, 4400);
    EXPECT_EQ(k["sptype"], "K0III");
    EXPECT_NEAR(Extreme(3933.7, true), 3933.7, ChannelWidth());
    EXPECT_NEAR(Extreme(3968.5, true), 3968.5, 1.5 * ChannelWidth());  // on H-epsilon's blend
    EXPECT_NEAR(Extreme(4300, true), 4300, 3 * ChannelWidth());        // a band some 15 A wide
    // The G band takes out a good share of the light around it.
    long band = 0, side = 0;
    for (const Channel& c : channels) {
        if (std::fabs(c.w - 4300) <= 4) band += c.counts;
        if (std::fabs(c.w - 4250) <= 4 || std::fabs(c.w - 4350) <= 4) side += c.counts;
    }
    EXPECT_LT(2.0 * band / side, 0.7);
}

// The whole sky's bright stars: outside every exercise region, so only with
// --whole-sky (the options' Whole Sky); without it the field is refused.
TEST_F(SpectrumCommandTest, VegaAndArcturusWithTheWholeSky) {
    const test::ToolRun refused = Run({"--ra-hours", "18.615650", "--dec-deg", "38.783690", "--telescope", "0", "-o",
                                       folder.file("v.csp")});
    EXPECT_EQ(refused.code, 1) << refused.out;

    auto vega = Record(18.615650, 38.783690, 0, 3800, 4900, true);
    EXPECT_EQ(vega["V"], "0.03");
    EXPECT_EQ(vega["sptype"], "A0V");
    for (double rest : {4861.3, 4340.5, 4101.7, 3970.1})
        EXPECT_NEAR(Extreme(rest, true), rest, ChannelWidth()) << rest;
    // H-gamma is deep: its core holds well under the light beside it.
    long core = 0, wings = 0;
    for (const Channel& c : channels) {
        if (std::fabs(c.w - 4340.5) <= 3) core += c.counts;
        if (std::fabs(c.w - 4240) <= 3 || std::fabs(c.w - 4440) <= 3) wings += c.counts;
    }
    EXPECT_LT(2.0 * core / wings, 0.6);

    auto arcturus = Record(14.261019, 19.182417, 0, 3800, 4400, true);
    EXPECT_EQ(arcturus["V"], "-0.05");
    EXPECT_EQ(arcturus["sptype"].substr(0, 1), "K");
    EXPECT_NE(arcturus["sptype"].find("III"), std::string::npos) << arcturus["sptype"];
    EXPECT_NEAR(Extreme(3933.7, true), 3933.7, ChannelWidth());
    EXPECT_NEAR(Extreme(3968.5, true), 3968.5, 1.5 * ChannelWidth());
    EXPECT_NEAR(Extreme(4300, true), 4300, 3 * ChannelWidth());
    long band = 0, side = 0;
    for (const Channel& c : channels) {
        if (std::fabs(c.w - 4300) <= 4) band += c.counts;
        if (std::fabs(c.w - 4250) <= 4 || std::fabs(c.w - 4350) <= 4) side += c.counts;
    }
    EXPECT_LT(2.0 * band / side, 0.7);
}

TEST_F(SpectrumCommandTest, QuasarOfTheHotListIsShiftedByOnePlusZ) {
    // 3C 273, the hot list's quasar, at the 4.0 m telescope.
    auto k = Record(12.485194, 2.0525, 2, 5000, 7400);
    EXPECT_EQ(k["object"], "3C 273");
    const double z = std::stod(k["z"]);
    EXPECT_NEAR(z, 0.158, 0.001);
    // H-gamma, H-beta and [O III] 5007 of the composite (vacuum rest wavelengths).
    for (double rest : {4341.68, 4862.68, 5008.24})
        EXPECT_NEAR(Extreme(rest * (1 + z), false), rest * (1 + z), 1.5 * ChannelWidth()) << rest;
}

TEST_F(SpectrumCommandTest, GalaxyOfTheHotListIsShiftedByOnePlusZ) {
    // NGC 4889 in Coma: no spectrum of its own, the template at its catalog z.
    auto k = Record(13.0022, 27.977, 2, 3700, 4700);
    EXPECT_EQ(k["object"], "NGC 4889");
    const double z = std::stod(k["z"]);
    EXPECT_NEAR(z, 0.0216, 0.0005);
    for (double rest : {3933.66, 3968.47})
        EXPECT_NEAR(Extreme(rest * (1 + z), true), rest * (1 + z), 1.5 * ChannelWidth()) << rest;
}

TEST_F(SpectrumCommandTest, SeyfertOfTheHotListShowsEmissionLines) {
    // NGC 4151 carries an emission-line spectrum (a Seyfert 1's, moved to its z):
    // H-beta and [O III] 4959 and 5007 stand above the continuum at (1 + z).
    auto k = Record(12.175715, 39.4058, 1, 4600, 5200);
    EXPECT_EQ(k["object"], "NGC 4151");
    const double z = std::stod(k["z"]);
    EXPECT_NEAR(z, 0.00326, 0.00001);
    std::vector<long> sorted;
    for (const Channel& c : channels) sorted.push_back(c.counts);
    std::sort(sorted.begin(), sorted.end());
    const double median = static_cast<double>(sorted[sorted.size() / 2]);
    for (double rest : {4861.33, 4958.91, 5006.84}) {
        const double at = Extreme(rest * (1 + z), false);
        EXPECT_NEAR(at, rest * (1 + z), 1.5 * ChannelWidth()) << rest;
        for (const Channel& c : channels) {
            if (c.w == at) {
                EXPECT_GT(c.counts, 1.2 * median) << rest;
            }
        }
    }
}

TEST_F(SpectrumCommandTest, ComaGalaxyShowsItsRedshiftOnTheOneMetreInFiveMinutes) {
    // NGC 4889 of the hot list on the 1.0 m over the default 3700-4700 A:
    // five minutes of the options' 1 ms ticks reach S/N 30 and more, and
    // Ca II K and H stand at (1 + z).
    const test::ToolRun run =
        Run({"--ra-hours", "13.002249", "--dec-deg", "27.97702", "--date", "2002-04-15", "--time", "05:00:00",
             "--telescope", "1", "--ticks", "300000", "--seed", "11", "-o", folder.file("g.csp"), "--csv",
             folder.file("g.csv")});
    ASSERT_EQ(run.code, 0) << run.err;
    auto k = ToolKeys(run.out);
    EXPECT_EQ(k["object"], "NGC 4889");
    EXPECT_EQ(k["integration_s"], "300.0");
    EXPECT_GE(std::stod(k["snr"]), 30);
    const std::vector<std::uint8_t> bytes = test::ReadAll(folder.file("g.csv"));
    std::istringstream csv(std::string(bytes.begin(), bytes.end()));
    std::string line;
    std::getline(csv, line);
    while (std::getline(csv, line)) {
        const auto comma = line.find(',');
        channels.push_back({std::stod(line.substr(0, comma)), std::stol(line.substr(comma + 1))});
    }
    ASSERT_EQ(channels.size(), 600u);
    const double z = std::stod(k["z"]);
    for (double rest : {3933.66, 3968.47})
        EXPECT_NEAR(Extreme(rest * (1 + z), true), rest * (1 + z), 1.5 * ChannelWidth()) << rest;
    // The file's date is the observation's.
    EXPECT_EQ(fake.services().files->modifiedSeconds(folder.file("g.csp")), std::optional<std::int64_t>(1018846800));
}

TEST_F(SpectrumCommandTest, SkyAloneNeedsTicks) {
    // 1.5' north of SA 104-335 the slit holds only sky, whose S/N stays 0:
    // without --ticks the run would never end.
    const std::vector<std::string> sky = {"--ra-hours", "12.706111", "--dec-deg", "-0.5275", "--date", "2002-04-15",
                                          "--time",     "05:00:00",  "--telescope", "1", "-o", folder.file("sky.csp")};
    const test::ToolRun refused = Run(sky);
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("--ticks"), std::string::npos) << refused.err;
    std::vector<std::string> counted = sky;
    counted.insert(counted.end(), {"--ticks", "500"});
    const test::ToolRun run = Run(counted);
    ASSERT_EQ(run.code, 0) << run.err;
    auto k = ToolKeys(run.out);
    EXPECT_EQ(k["object"], "Sky");
    EXPECT_EQ(k["ticks"], "500");
    EXPECT_EQ(k["snr"], "0.0");
}

TEST_F(SpectrumCommandTest, TicksStopEarlyAndBadArgumentsAreRefused) {
    const test::ToolRun run = Run({"--ra-hours", "12.433567", "--dec-deg", "2.042", "--date", "2002-04-15", "--time",
                                   "05:00:00", "--telescope", "0", "--ticks", "7", "--seed", "3", "-o",
                                   folder.file("t.csp")});
    ASSERT_EQ(run.code, 0) << run.err;
    auto k = ToolKeys(run.out);
    EXPECT_EQ(k["ticks"], "7");
    EXPECT_EQ(k["min_a"], "3700.0");
    EXPECT_LT(std::stod(k["snr"]), 1000);
    const std::vector<std::string> bad[] = {
        {"--ra-hours", "12", "--dec-deg", "2", "--telescope", "3", "-o", "x.csp"},
        {"--ra-hours", "12", "--dec-deg", "2", "--telescope", "1"},
        {"--ra-hours", "12", "--dec-deg", "2", "--telescope", "1", "-o", "x.csp", "--min-a", "3400", "--max-a", "4000"},
        {"--ra-hours", "12", "--dec-deg", "2", "--telescope", "1", "-o", "x.csp", "--min-a", "4000"},
        {"--ra-hours", "12", "--dec-deg", "2", "--telescope", "1", "-o", "x.csp", "--ticks", "0"},
    };
    for (const auto& args : bad) EXPECT_EQ(Run(args).code, 2) << args[5];
    // Nowhere the exercise has a field: the work fails.
    const test::ToolRun nowhere =
        Run({"--ra-hours", "3", "--dec-deg", "-60", "--telescope", "1", "-o", folder.file("n.csp")});
    EXPECT_EQ(nowhere.code, 1);
}

TEST_F(SpectrumCommandTest, HelpListNamesEveryTopicAndItsRelatedTopics) {
    // The spectrometer's help as the options name it by default, in the program folder.
    platform::Services services = fake.services();
    auto list = help::LoadHelpList(QNR_PROGRAM_FOLDER "/SpecHlp.LST", services);
    ASSERT_NE(list, nullptr);
    int topics = 0;
    for (int i = 0; i < list->Count(); ++i) {
        const help::HelpEntry entry = *list->At(i);
        if (entry.IsHeading() || entry.IsSeparator() || entry.file == "end") continue;
        ++topics;
        const auto bytes = test::ReadAll(std::string(QNR_PROGRAM_FOLDER "/") + entry.file);
        const auto topic = help::ExtractTopic(help::SplitTextLines(bytes), entry.text);
        ASSERT_TRUE(topic.has_value()) << entry.text;
        ASSERT_GT(topic->size(), 2u) << entry.text;
        bool related = false;
        for (const std::string& line : *topic) {
            if (line.find("RELATED TOPICS") != std::string::npos) {
                related = true;
                continue;
            }
            if (related && !line.empty()) {
                EXPECT_GE(list->FindTopic(line, false, 0), 0) << entry.text << ": related topic " << line;
            }
        }
    }
    EXPECT_GE(topics, 10);
}

}  // namespace
}  // namespace qnr::spectroscopy
