// qnrtool cluster on the bundled data tree: the cluster list, and star lists
// whose colour-magnitude diagrams a student would recognise.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "catalogs/SpType.h"
#include "catalogs/Star_Cat.h"
#include "help/Helplst.h"
#include "help/Helptxt.h"
#include "help/TextLists.h"
#include "reference/ClstrDlg.h"
#include "reference/cli/ClusterCommand.h"
#include "support/Fakes.h"
#include "support/ToolRun.h"
#include "tool/Registry.h"

namespace qnr::reference {
namespace {

// Runs the cluster command end to end on the bundled data tree and checks what it prints. The
// fixture registers the command into a fresh registry, and each test runs it through the fake
// platform, then reads the exit code, stdout and stderr. CSV output is parsed into CsvStar rows by
// ParseCsv and checked statistically against the regions of a colour-magnitude diagram. The
// remaining tests use the same fake services to call the region table, the cluster dialog with its
// star query, and the help list directly.
struct CsvStar {
    std::string name;
    double ra = 0, dec = 0, V = 0, BV = 0;
    bool real = false;
};

// The first line goes to header and each later line is split on commas into exactly seven fields:
// name, ra, dec, V, B-V, U-B and real. Rows of any other width fail the test and are skipped.
// Example: "x,1,2,3,4,," splits into six cells, and the trailing-comma rule adds the seventh,
// which is empty, so real is false.
std::vector<CsvStar> ParseCsv(const std::string& out, std::string& header) {
    std::istringstream in(out);
    std::getline(in, header);
    std::vector<CsvStar> stars;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) f.push_back(cell);
        // std::getline yields no empty cell after a final comma, so a row whose real field is
        // empty would otherwise count only six fields.
        if (line.back() == ',') f.push_back("");
        EXPECT_EQ(f.size(), 7u) << line;
        if (f.size() != 7) continue;
        // The U-B field f[5] is not kept, and real is true only for the exact text "1".
        stars.push_back({f[0], std::stod(f[1]), std::stod(f[2]), std::stod(f[3]), std::stod(f[4]), f[6] == "1"});
    }
    return stars;
}

class ClusterCommandTest : public testing::Test {
protected:
    void SetUp() override {
        // The trailing slash matters because file names are appended to the program folder by
        // plain concatenation.
        fake.identity.program = QNR_PROGRAM_FOLDER "/";
        RegisterClusterCommand(registry);
    }
    test::ToolRun Run(std::vector<std::string> args) {
        // The command name is put first, so each test passes only the command's own arguments.
        args.insert(args.begin(), "cluster");
        return test::RunTool(registry, fake.services(), args);
    }
    test::FakePlatform fake;
    tool::Registry registry;
};

TEST_F(ClusterCommandTest, ListsTheClustersOfTheExercise) {
    // With no arguments the command prints the cluster list as "key = value" lines and exits with
    // 0.
    const auto run = Run({});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("clusters = 2\n"), std::string::npos);
    EXPECT_NE(run.out.find("cluster.1.name = NGC 2632 (M44)\n"), std::string::npos);
    EXPECT_NE(run.out.find("cluster.2.name = NGC 6205 (M13)\n"), std::string::npos);
    EXPECT_NE(run.out.find("cluster.2.diameter_arcmin = 20.0\n"), std::string::npos);
}

TEST_F(ClusterCommandTest, BadArgumentsAndUnknownClusters) {
    // Usage errors exit with 2: two sort options, two cluster names, or an unknown option. A name
    // matching no cluster exits with 1 and names it on stderr.
    EXPECT_EQ(Run({"M13", "--by-v", "--by-ra"}).code, 2);
    EXPECT_EQ(Run({"M13", "M44"}).code, 2);
    EXPECT_EQ(Run({"M13", "--sideways"}).code, 2);
    const auto none = Run({"M99"});
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("no cluster \"M99\""), std::string::npos);
}

// A globular cluster: main sequence and turn-off, subgiant and giant branches,
// a blue horizontal branch; every member modelled.
TEST_F(ClusterCommandTest, M13ShowsAGlobularClustersDiagram) {
    const auto run = Run({"M13", "--csv"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::string header;
    const auto stars = ParseCsv(run.out, header);
    EXPECT_EQ(header, "name,ra_hours,dec_deg,v,bv,ub,real");
    int giants = 0, horizontal = 0, turnOff = 0, modelled = 0;
    // lastV starts at -5, so the first star passes the ordering check for any V of -5 or fainter.
    double turnOffBV = 0, lastV = -5;
    for (const CsvStar& s : stars) {
        EXPECT_GE(s.V, lastV);  // by V
        lastV = s.V;
        // Real stars still go through the ordering check above, but only modelled stars are
        // counted in the diagram regions.
        if (s.real) continue;
        ++modelled;
        // The giant branch is taken as brighter than V 14.5 and redder than B-V 0.9, and the blue
        // horizontal branch as V 14.6 to 16 and bluer than 0.3. The turn-off band is V 18.3 to
        // 18.7, with its B-V summed so that it can be averaged.
        if (s.V < 14.5 && s.BV > 0.9) ++giants;
        if (s.V > 14.6 && s.V < 16 && s.BV < 0.3) ++horizontal;
        if (s.V > 18.3 && s.V < 18.7) turnOffBV += s.BV, ++turnOff;
    }
    EXPECT_GT(modelled, 5000);
    EXPECT_GT(giants, 100);
    EXPECT_GT(horizontal, 100);
    ASSERT_GT(turnOff, 100);
    // The turn-off colour is the band's mean B-V, which must lie within 0.05 of 0.47.
    EXPECT_NEAR(turnOffBV / turnOff, 0.47, 0.05);
}

// An open cluster: its real stars to V 10.5 (turn-off, upper main sequence,
// giants) continued by its modelled main sequence, reddening as it fades.
TEST_F(ClusterCommandTest, M44ShowsItsMainSequenceRealAboveAndModelledBelow) {
    // The NGC designation finds the same cluster as "M44" does below, and --by-ra sorts the rows
    // by right ascension.
    const auto run = Run({"NGC 2632", "--by-ra", "--csv"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::string header;
    const auto stars = ParseCsv(run.out, header);
    int real = 0, redGiants = 0, faintAtZero = 0;
    double lastRa = -1, bv12 = 0, bv17 = 0;
    int at12 = 0, at17 = 0;
    for (const CsvStar& s : stars) {
        EXPECT_GE(s.ra, lastRa);  // by right ascension
        lastRa = s.ra;
        if (s.real) {
            ++real;
            if (s.V < 7 && s.BV > 0.9) ++redGiants;
            // The faint seed's unknown colours once came out as B-V 0.00.
            if (s.V >= 9 && std::fabs(s.BV) < 0.01) ++faintAtZero;
            continue;
        }
        // Every modelled star must be fainter than V 10.5, where the real stars stop. The mean B-V
        // is then taken in one-magnitude bands centred on V 12 and V 17.
        EXPECT_GT(s.V, 10.5);
        if (std::fabs(s.V - 12) < 0.5) bv12 += s.BV, ++at12;
        if (std::fabs(s.V - 17) < 0.5) bv17 += s.BV, ++at17;
    }
    EXPECT_GT(real, 50);
    EXPECT_GE(redGiants, 3);
    EXPECT_EQ(faintAtZero, 0);
    ASSERT_GT(at12, 10);
    ASSERT_GT(at17, 10);
    EXPECT_NEAR(bv12 / at12, 0.8, 0.1);
    EXPECT_NEAR(bv17 / at17, 1.55, 0.1);

    // Without --csv, the default sort is by V, the "real" count must equal the number of real rows
    // in the CSV run, and each row ends with a "real" or "modelled" tag.
    const auto keys = Run({"M44"});
    ASSERT_EQ(keys.code, 0);
    EXPECT_NE(keys.out.find("sort = v\n"), std::string::npos);
    EXPECT_NE(keys.out.find("real = " + std::to_string(real) + "\n"), std::string::npos);
    EXPECT_NE(keys.out.find(" | real\n"), std::string::npos);
    EXPECT_NE(keys.out.find(" | modelled\n"), std::string::npos);
}

// The widest diameter the cluster dialog takes is served by one query
// anywhere on the sky: never more regions than a query reads, no message.
TEST_F(ClusterCommandTest, TheWidestClusterFitsTheQueryEverywhere) {
    app::OptsRec opts;
    opts.programFolder = QNR_PROGRAM_FOLDER "/";
    opts.instrumentCatalogFolder = QNR_PROGRAM_FOLDER "/CGSC/";
    platform::Services services = fake.services();
    GSCRgnsTblObj table(services, opts);
    ASSERT_TRUE(table.LoadTable());
    // The half box is the largest diameter plus ten percent, turned from arcminutes into degrees.
    // Example: 240' gives 240 × 1.1 / 60 = 4.4 degrees.
    const double halfBox = MaxClusterDiameter * 1.1 / 60;
    std::size_t most = 0;
    // The grid steps 1.5 degrees in declination, taking in both poles, and 0.4 hours in right
    // ascension. At every point the regions selected must number fewer than 100, and no dialog
    // message may appear.
    for (double dec = -90; dec <= 90; dec += 1.5)
        for (double ra = 0; ra < 24; ra += 0.4)
            most = std::max(most, table.SelectRegions(MakeFieldLimits(ra, dec, halfBox, 20)).regions.size());
    EXPECT_LT(most, 100u);
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

// The instructor's listing shows the types the source catalog gives, with
// the luminosity class the parallax decides: HD 73710 in M44 is K0 III.
TEST_F(ClusterCommandTest, InstructorListingOfM44ShowsMeasuredSpectralTypes) {
    app::OptsRec opts;
    opts.programFolder = QNR_PROGRAM_FOLDER "/";
    opts.instrumentCatalogFolder = QNR_PROGRAM_FOLDER "/CGSC/";
    platform::Services services = fake.services();
    ClusterDialogModel dialog;
    ClusterRequest request;
    dialog.name = "NGC 2632 (M44)";
    // The fields are filled as a user would fill them: position in hours and degrees, a 70'
    // diameter, limit V 9 and the instructor listing. Accept then turns the fields into the
    // request.
    dialog.coords.Load(8.67333, 19.66694);
    dialog.diameter = "70";
    dialog.magnitude = "9";
    dialog.typeIndex = ListingInstructor;
    ASSERT_TRUE(dialog.Accept(fake.dialogs, request));
    ClusterStars stars;
    ASSERT_TRUE(QueryClusterStars(services, opts, request, stars));
    int typed = 0;
    std::string hd73710;
    for (const FieldObject& s : stars.list(SortByV).Entries()) {
        const std::string line = ClusterStarLine(s, ListingInstructor);
        // At least ten stars must show a spectral type, seen as text beyond 66 characters.
        if (line.size() > 66) ++typed;  // past the U-B column
        // HD 73710 is found by position, within 1e-4 hours and 1e-3 degrees. Its line must end in
        // the K0 III text exactly as SpTypeText formats it.
        if (std::fabs(s.ra - 8.672803) < 1e-4 && std::fabs(s.dec - 19.66994) < 1e-3) hd73710 = line;
    }
    ASSERT_FALSE(hd73710.empty());
    EXPECT_EQ(hd73710.substr(hd73710.size() - SpTypeText(ParseSpType("K0III")).size()), SpTypeText(ParseSpType("K0III")))
        << hd73710;
    EXPECT_GT(typed, 10);
}

TEST_F(ClusterCommandTest, HelpListNamesEveryTopicAndItsRelatedTopics) {
    platform::Services services = fake.services();
    // Headings, separators and the "end" entry are skipped. Every other entry's topic must be
    // found in its file with more than two lines, and every nonblank line after "RELATED TOPICS"
    // must name a topic FindTopic finds.
    auto list = help::LoadHelpList(QNR_PROGRAM_FOLDER "/RefHlp.LST", services);
    ASSERT_NE(list, nullptr);
    int topics = 0;
    for (int i = 0; i < list->Count(); ++i) {
        const help::HelpEntry entry = *list->At(i);
        if (entry.IsHeading() || entry.IsSeparator() || entry.file == "end") continue;
        ++topics;
        const auto topic = help::ExtractTopic(
            help::SplitTextLines(test::ReadAll(std::string(QNR_PROGRAM_FOLDER "/") + entry.file)), entry.text);
        ASSERT_TRUE(topic.has_value()) << entry.text;
        ASSERT_GT(topic->size(), 2u) << entry.text;
        bool related = false;
        for (const std::string& line : *topic) {
            if (line.find("RELATED TOPICS") != std::string::npos) {
                related = true;
            } else if (related && !line.empty()) {
                EXPECT_GE(list->FindTopic(line, false, 0), 0) << entry.text << ": related topic " << line;
            }
        }
    }
    // The bundled help list holds exactly seven topics.
    EXPECT_EQ(topics, 7);
}

}  // namespace
}  // namespace qnr::reference
