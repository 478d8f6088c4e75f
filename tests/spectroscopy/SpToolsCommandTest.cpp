// qnrtool classify and ew on the bundled data tree: every practice unknown
// of CLASSIFY.LST ranks its own type first; an equivalent width measured on
// a library spectrum agrees with the model's; a galaxy and a quasar recorded
// with qnrtool spectrum show their catalog z where the measuring tool's
// comparison lines sit on their lines; the line list's help is complete.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "app/Options.h"
#include "catalogs/SpType.h"
#include "help/TextLists.h"
#include "spectroscopy/MkLibrary.h"
#include "spectroscopy/SpClass.h"
#include "spectroscopy/SpecMeas.h"
#include "spectroscopy/SpectLns.h"
#include "spectroscopy/cli/SpToolsCommands.h"
#include "spectroscopy/cli/SpectrumCommand.h"
#include "support/Fakes.h"
#include "support/ToolRun.h"
#include "tool/Registry.h"

namespace qnr::spectroscopy {
namespace {

const std::string Program = QNR_PROGRAM_FOLDER "/";

using qnr::test::ToolKeys;

class SpToolsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.identity.program = Program;
        RegisterSpectrumToolCommands(registry);
        RegisterSpectrumCommand(registry);
        opts.programFolder = Program;
        opts.zLinesCatalogList = "ZOBJECTS.LST";
    }
    test::ToolRun Run(std::vector<std::string> args) { return test::RunTool(registry, fake.services(), args); }

    // The Z the measuring tool's slider reaches when the student moves the
    // catalog's lines onto the spectrum's: coarse to the best position, then
    // fine. Lines in absorption sit on minima, emission lines on maxima.
    Extended MatchZ(SpectrumEngine& engine, bool absorption) {
        // The lines' summed depths (heights) against the mean around each,
        // so the continuum's slope does not pull and more matched lines count
        // more. A line counts its deepest (highest) point within half a slider
        // step, as the eye takes a marker near a line for on it.
        auto score = [&](int factor) {
            const SpectrumTable& t = *engine.spectrum();
            Extended sum = 0;
            for (const ComparisonLine& l : engine.lines().lines()) {
                if (l.shifted < t.start() + 60 || l.shifted > t.end() - 60) continue;
                const Extended h = std::max<Extended>(1, factor * engine.zUnit() * l.rest / 2);
                Extended around = 0;
                for (int d = -60; d <= 60; d += 4) around += t.ValueOr0(l.shifted + d);
                around /= 31;
                Extended extreme = t.ValueOr0(l.shifted);
                for (Extended d = -h; d <= h; d += 1)
                    extreme = absorption ? std::min(extreme, t.ValueOr0(l.shifted + d)) : std::max(extreme, t.ValueOr0(l.shifted + d));
                if (around > 0) sum += extreme / around - 1;
            }
            return absorption ? sum : -sum;
        };
        auto best = [&](int range, int factor) {
            int at = 0;
            Extended lowest = std::numeric_limits<Extended>::infinity();
            for (int p = -range; p <= range; ++p) {
                engine.SetSlider(p);
                if (const Extended s = score(factor); s < lowest) {
                    lowest = s;
                    at = p;
                }
            }
            engine.SetSlider(at);
            engine.ResetSlider();
        };
        engine.SetCoarse(true);
        best(100, 10);
        engine.SetCoarse(false);
        best(15, 1);
        return engine.z();
    }

    test::TempFolder folder;
    test::FakePlatform fake;
    tool::Registry registry;
    app::OptsRec opts;
};

TEST_F(SpToolsCommandTest, EveryPracticeUnknownRanksItsOwnTypeFirst) {
    const auto list = help::SplitTextLines(test::ReadAll(Program + "CLASSIFY.LST"));
    const std::vector<NamedPath> entries = ParseNamedPaths(list);
    const std::vector<PracticeUnknown> unknowns = PracticeUnknowns();
    ASSERT_EQ(entries.size(), unknowns.size());
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].path, std::string(PracticeFolder) + "/" + unknowns[i].file);
    // Every unknown is ranked in the core's test; here two dwarfs and two giants through the files.
    for (std::size_t i : {0u, 2u, 5u, 9u}) {
        const PracticeUnknown& u = unknowns[i];
        const std::string atlas = u.type.luminosity == LuminosityV ? DwarfAtlasFile : GiantAtlasFile;
        const test::ToolRun run = Run({"classify", Program + "SPECTRA/JSPECT2/" + entries[i].path, "--atlas", atlas});
        ASSERT_EQ(run.code, 0) << run.err;
        auto k = ToolKeys(run.out);
        EXPECT_EQ(k["ranked"], "28");
        int best = -1;
        for (const MkType& t : LibraryGrid())
            if (t.Text() == k["rank.1.name"]) best = t.Sequence();
        EXPECT_LE(std::abs(best - u.type.Sequence()), 1) << entries[i].name << " is " << u.type.Text() << ", ranked "
                                                         << k["rank.1.name"];
        EXPECT_LT(std::stod(k["rank.1.difference"]), std::stod(k["rank.2.difference"]));
    }
    // The first atlas of the list serves without --atlas; the real stars' atlas by its display name.
    EXPECT_EQ(ToolKeys(Run({"classify", Program + "SPECTRA/JSPECT2/PRACTICE/UNK01.CSP"}).out)["atlas"],
              "MK Standards: Main Sequence (V)");
    auto real = ToolKeys(Run({"classify", Program + "SPECTRA/JSPECT2/PRACTICE/UNK01.CSP", "--atlas", "Real Stars B3-K4 (V)"}).out);
    EXPECT_EQ(real["standards"], "16");
    EXPECT_EQ(real["unreadable"], "0");
}

// The real stars' atlas covers B3-K4: every practice unknown of that range
// ranks a standard within two subclasses of its type first.
TEST_F(SpToolsCommandTest, PracticeUnknownsRankTheirTypeAmongTheRealStars) {
    const int first = MkType{20, 3}.Sequence(), last = MkType{60, 4}.Sequence();
    int ranked = 0;
    for (const PracticeUnknown& u : PracticeUnknowns()) {
        if (u.type.Sequence() < first || u.type.Sequence() > last) continue;
        const test::ToolRun run = Run({"classify", Program + "SPECTRA/JSPECT2/" + PracticeFolder + "/" + u.file, "--atlas",
                                       "Real Stars B3-K4 (V)"});
        ASSERT_EQ(run.code, 0) << run.err;
        auto k = ToolKeys(run.out);
        const SpectralTypeParts best = SplitSpectralType(ParseSpType(k["rank.1.type"]));
        const int sequence = MkType{best.C, best.S / 10}.Sequence();
        EXPECT_LE(std::abs(sequence - u.type.Sequence()), 2)
            << u.file << " is " << u.type.Text() << ", ranked " << k["rank.1.name"] << ", then " << k["rank.2.name"];
        ++ranked;
    }
    EXPECT_EQ(ranked, 9);
}

// The real stars are as bright as the library's model of their type in the
// crowded Balmer series at 3700-3900 A, against 4400-4600 A.
TEST_F(SpToolsCommandTest, RealStarsAgreeWithTheLibraryAtTheBalmerSeries) {
    platform::Services services = fake.services();
    for (const char* star : {"B9", "A1", "A4", "A7", "F2"}) {
        const SpectrumTable real = ReadCsp(*services.files, Program + "SPECTRA/JSPECT2/RV" + star + ".CSP");
        ASSERT_TRUE(real.ok) << star;
        static const std::string Letters = "OBAFGKM";
        const MkType type{static_cast<int>(Letters.find(star[0]) + 1) * 10, star[1] - '0', LuminosityV};
        const std::vector<Extended> model = ModelSpectrum(type);
        auto mean = [](auto value, int from, int to) {
            Extended sum = 0;
            for (int w = from; w < to; w += 2) sum += value(w);
            return sum / ((to - from) / 2);
        };
        auto realAt = [&](int w) { return real.ValueOr0(w); };
        auto modelAt = [&](int w) { return model[static_cast<std::size_t>(w - LibraryFirstWavelength)]; };
        const Extended ratio = (mean(realAt, 3700, 3900) / mean(realAt, 4400, 4600)) /
                               (mean(modelAt, 3700, 3900) / mean(modelAt, 4400, 4600));
        EXPECT_NEAR(ratio, 1, 0.05) << star;
    }
}

TEST_F(SpToolsCommandTest, EquivalentWidthOfALibraryLineAgreesWithTheModel) {
    const struct {
        MkType type;
        const char* feature;
        const char* from;
        const char* to;
    } cases[] = {{{20, 3, LuminosityV}, "He I 4026", "4014", "4038"}, {{50, 2, LuminosityV}, "G band", "4270", "4325"}};
    for (const auto& c : cases) {
        const test::ToolRun run =
            Run({"ew", Program + "SPECTRA/JSPECT2/" + c.type.FileName(), "--from", c.from, "--to", c.to});
        ASSERT_EQ(run.code, 0) << run.err;
        auto k = ToolKeys(run.out);
        const Extended model = FeatureEquivalentWidth(c.type, c.feature);
        EXPECT_NEAR(std::stod(k["ew_a"]), model, 0.1 * model) << c.feature;
        EXPECT_EQ(k["converged"], "yes");
    }
}

TEST_F(SpToolsCommandTest, BadArgumentsAndUnusableFiles) {
    const std::string b3 = Program + "SPECTRA/JSPECT2/B3V.CSP";
    EXPECT_EQ(Run({"ew", b3, "--from", "4040", "--to", "4030"}).code, 2);
    EXPECT_EQ(Run({"ew", b3, "--from", "4040"}).code, 2);
    EXPECT_EQ(Run({"ew", "--from", "4030", "--to", "4040"}).code, 2);
    EXPECT_EQ(Run({"ew", b3, "--from", "3000", "--to", "4040"}).code, 1);
    EXPECT_EQ(Run({"ew", folder.file("none.CSP"), "--from", "4030", "--to", "4040"}).code, 1);
    EXPECT_EQ(Run({"classify", b3, "--atlas", "No Such Atlas"}).code, 2);
    EXPECT_EQ(Run({"classify"}).code, 2);
    EXPECT_EQ(Run({"classify", folder.file("none.CSP")}).code, 1);
}

TEST_F(SpToolsCommandTest, RecordedGalaxyAndQuasarMeasureTheirCatalogZ) {
    const struct {
        const char* ra;
        const char* dec;
        const char* lo;
        const char* hi;
        int catalog;  // row of ZOBJECTS.LST
        bool absorption;
    } objects[] = {
        {"13.0022", "27.977", "3700", "4700", 0, true},       // NGC 4889, the template at its z
        {"12.485194", "2.0525", "3500", "7400", 2, false},    // 3C 273
    };
    for (const auto& o : objects) {
        const std::string file = folder.file("Lab1_object.CSP");
        const test::ToolRun rec = Run({"spectrum", "--ra-hours", o.ra, "--dec-deg", o.dec, "--date", "2002-04-15",
                                       "--time", "05:00:00", "--telescope", "2", "--min-a", o.lo, "--max-a", o.hi,
                                       "--seed", "7", "-o", file});
        ASSERT_EQ(rec.code, 0) << rec.err;
        const Extended z = std::stod(ToolKeys(rec.out)["z"]);
        platform::Services services = fake.services();
        SpectrumEngine engine(services, opts);
        engine.Show();
        ASSERT_TRUE(engine.LoadSpectrum(file));
        EXPECT_EQ(engine.label(), "object");
        ASSERT_TRUE(engine.LoadCatalogList());
        ASSERT_TRUE(engine.LoadCatalog(o.catalog));
        EXPECT_NEAR(MatchZ(engine, o.absorption), z, 0.002) << o.ra;
    }
}

TEST_F(SpToolsCommandTest, EveryLineOfTheListHasItsHelpTopic) {
    opts.spectralLineList = "SPECLNS.LNL";
    platform::Services services = fake.services();
    SpectralLineTable table(services, opts);
    ASSERT_TRUE(table.Load());
    EXPECT_GE(table.records().size(), 30u);
    for (int row = 0; row < static_cast<int>(table.records().size()); ++row) {
        const LineHelp help = LoadSpectralLineHelp(services, table.HelpPath(row), table.records()[static_cast<std::size_t>(row)].name);
        EXPECT_TRUE(help.ok) << table.records()[static_cast<std::size_t>(row)].name;
        EXPECT_GT(help.rows.size(), 3u);
    }
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

}  // namespace
}  // namespace qnr::spectroscopy
