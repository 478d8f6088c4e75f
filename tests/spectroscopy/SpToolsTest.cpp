// The spectrum tools' cores: the practice unknowns classify as their own
// type, equivalent widths measured on library spectra agree with the model's,
// the integration's stops and guards, the classification display's panels,
// zoom and standards, the line table, and the measuring tool's Z controls
// and catalogs.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/Options.h"
#include "astro/Random.h"
#include "astro/StringUt.h"
#include "photometry/RsltsList.h"
#include "spectroscopy/MkLibrary.h"
#include "spectroscopy/SpClass.h"
#include "spectroscopy/SpecMeas.h"
#include "spectroscopy/SpectLns.h"
#include "support/Fakes.h"

namespace qnr::spectroscopy {
namespace {

SpectrumTable Table(Extended start, Extended end, const std::vector<Extended>& values) {
    SpectrumTable t;
    t.Init(start, end, static_cast<int>(values.size()) - 1);
    t.values() = values;
    t.ok = true;
    return t;
}

SpectrumTable LibraryTable(const MkType& type) {
    return Table(LibraryFirstWavelength, LibraryLastWavelength, ModelSpectrum(type));
}

// The atlas of one luminosity class, as the generator lays it out.
const std::vector<StandardSpectrum>& Atlas(int luminosity) {
    static std::map<int, std::vector<StandardSpectrum>> atlases;
    auto& a = atlases[luminosity];
    if (a.empty())
        for (const MkType& type : LibraryGrid())
            if (type.luminosity == luminosity) a.push_back({type.Text(), type.Code(), type.FileName(), LibraryTable(type)});
    return a;
}

void WriteText(const std::string& path, const std::string& text) {
    test::WriteAll(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

TEST(PracticeUnknowns, EachRanksItsOwnTypeFirstWithinOneSubclass) {
    for (const PracticeUnknown& u : PracticeUnknowns()) {
        std::vector<Extended> w, v;
        PracticeSpectrum(u, w, v);
        const SpectrumTable unknown = ParseCsp(CspBytes(w, v));
        ASSERT_TRUE(unknown.ok) << u.file;
        const auto ranks = RankStandards(unknown, Atlas(u.type.luminosity));
        ASSERT_FALSE(ranks.empty()) << u.file;
        int bestSequence = -1;
        for (const MkType& t : LibraryGrid())
            if (t.Code() == ranks.front().code) bestSequence = t.Sequence();
        EXPECT_LE(std::abs(bestSequence - u.type.Sequence()), 1) << u.file << " " << u.type.Text() << " ranked "
                                                                 << ranks.front().name;
    }
}

TEST(PracticeUnknowns, NamesSayNothingOfTheType) {
    for (const PracticeUnknown& u : PracticeUnknowns()) {
        EXPECT_EQ(u.file.find(u.type.Text().substr(0, 2)), std::string::npos) << u.file;
        EXPECT_EQ(u.file.rfind("UNK", 0), 0u);
    }
}

struct EwCase {
    MkType type;
    const char* feature;
    Extended from, to;
};

TEST(EquivalentWidth, LibraryLinesAgreeWithTheModelWithinTenPercent) {
    const EwCase cases[] = {
        {{20, 3, LuminosityV}, "He I 4026", 4014, 4038},
        {{20, 3, LuminosityV}, "He I 4471", 4460, 4478},
        {{50, 2, LuminosityV}, "G band", 4270, 4325},
    };
    for (const EwCase& c : cases) {
        const SpectrumTable t = LibraryTable(c.type);
        const Extended model = FeatureEquivalentWidth(c.type, c.feature);
        ASSERT_GT(model, 0) << c.feature;
        const EwIntegral ew = IntegrateEquivalentWidth(t, c.from, t.ValueOr0(c.from), c.to, t.ValueOr0(c.to));
        EXPECT_TRUE(ew.converged) << c.feature;
        EXPECT_NEAR(ew.width, model, 0.1L * model) << c.type.Text() << " " << c.feature;
    }
}

TEST(EquivalentWidth, FlatSpectrumConvergesToZeroAndAFullLineGivesItsWidth) {
    std::vector<Extended> flat(101, 1.0L);
    const SpectrumTable t = Table(4000, 4100, flat);
    const EwIntegral zero = IntegrateEquivalentWidth(t, 4010, 1, 4090, 1);
    EXPECT_TRUE(zero.converged);
    EXPECT_LT(zero.stages, EwMaxStages);
    EXPECT_EQ(FixedStr(zero.width, 4), "0.0000");
    // A line reaching 0 over 2 A of a flat continuum of 1.
    std::vector<Extended> line(1001, 1.0L);
    for (int i = 490; i <= 510; ++i) line[static_cast<std::size_t>(i)] = 0;
    const SpectrumTable l = Table(4000, 4100, line);
    const EwIntegral two = IntegrateEquivalentWidth(l, 4040, 1, 4060, 1);
    EXPECT_NEAR(two.width, 2.1L, 0.15L);
    // A continuum of 0 is refused rather than divided by.
    EXPECT_FALSE(IntegrateEquivalentWidth(l, 4040, 0, 4060, 0).converged);
    EXPECT_EQ(IntegrateEquivalentWidth(l, 4040, 0, 4060, 0).width, 0);
}

class ClassifyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        opts.programFolder = folder.path();
        opts.spectraIndexFile = "SPECTRA/JSPEC2.SPI";
        opts.atlasList = "ATLAS2.LST";
        opts.classificationList = "CLASSIFY.LST";
        opts.spectralLineList = "SPECLNS.LNL";
        opts.currentMinWavelength = 3500;
        opts.currentMaxWavelength = 7400;
    }
    void WriteSpectrum(const std::string& name, const SpectrumTable& t) {
        std::vector<Extended> w;
        for (int i = 0; i <= t.intervals(); ++i) w.push_back(t.start() + i * t.step());
        test::WriteAll(folder.file(name), CspBytes(w, t.values()));
    }
    test::FakePlatform fake;
    platform::Services services = fake.services();
    test::TempFolder folder;
    app::OptsRec opts;
};

TEST_F(ClassifyFixture, UnreadableStandardKeepsItsPlaceAndEveryOtherNameItsSpectrum) {
    services.files->makeFolders(folder.file("SPECTRA"));
    for (const char* n : {"A0V", "F0V"}) WriteSpectrum(std::string("SPECTRA/") + n + ".CSP", LibraryTable({n[0] == 'A' ? 30 : 40, 0, LuminosityV}));
    WriteText(folder.file("MK.ATL"), "'A0 V' 0 'A0V.CSP'\r\n'B9 V' 0 'MISSING.CSP'\r\n'F0 V' 0 'F0V.CSP'\r\n");
    ClassifyTool tool(services, opts);
    tool.Show();
    ASSERT_TRUE(tool.LoadAtlasPath(folder.file("MK.ATL")));
    ASSERT_EQ(tool.standards().size(), 3u);
    EXPECT_FALSE(tool.standards()[1].readable());
    EXPECT_EQ(tool.standards()[2].name, "F0 V");
    EXPECT_TRUE(tool.standards()[2].readable());
    ASSERT_EQ(fake.dialogs.messages.size(), 1u);
    EXPECT_EQ(fake.dialogs.messages[0].caption, "File Error");
    EXPECT_NE(fake.dialogs.messages[0].text.find("You Will Not Be Able to Use This Standard Spectrum."), std::string::npos);
    // The same atlas again is not reread.
    fake.dialogs.clear();
    ASSERT_TRUE(tool.LoadAtlasPath(folder.file("MK.ATL")));
    EXPECT_TRUE(fake.dialogs.messages.empty());
    // The last standard selected in trace mode: the top panel shows the one before.
    tool.Select(2);
    EXPECT_EQ(tool.TopStandard(), 1);
    EXPECT_EQ(tool.BottomStandard(), 2);
    tool.ToggleDifference();
    EXPECT_EQ(tool.TopStandard(), 2);
    EXPECT_EQ(tool.BottomStandard(), -1);
    tool.SetMode(DisplayMode::Photo);
    EXPECT_FALSE(tool.difference());
}

TEST_F(ClassifyFixture, ViewZoomAndPan) {
    ClassifyTool tool(services, opts);
    tool.Show();
    EXPECT_EQ(tool.intervals(), 39);
    EXPECT_EQ(tool.ZoomText(), " 1X");
    EXPECT_FALSE(tool.ZoomOut());
    EXPECT_EQ(fake.dialogs.beeps, 1);
    tool.PlaceCursor(250, 200);
    const Extended w = tool.cursorWavelength();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(tool.ZoomIn());
    EXPECT_EQ(tool.ZoomText(), "16X");
    EXPECT_FALSE(tool.inEnabled());
    EXPECT_FALSE(tool.ZoomIn());
    EXPECT_EQ(tool.intervals(), 1);
    // The cursor keeps its wavelength.
    EXPECT_NEAR(tool.cursorColumn() * tool.step() + tool.start(), w, tool.step());
    EXPECT_TRUE(tool.PanLeft());
    EXPECT_LT(tool.start(), w - (tool.end() - tool.start()) / 2 + 1);
    tool.ResetView();
    EXPECT_EQ(tool.start(), 3500);
    EXPECT_EQ(tool.end(), 7400);
    EXPECT_EQ(GrayLevel(1, false), 230);
    EXPECT_EQ(GrayLevel(1, true), 0);
}

TEST_F(ClassifyFixture, EquivalentWidthOnTheDisplayUsesTheStoredScaleAndGuardsItsPanels) {
    // A flat spectrum of 2 with a Gaussian line of depth 1 and sigma 1 A at
    // 4500 A (equivalent width sqrt(2 pi)): on the display the continuum
    // reads 1, stored it is 2.
    std::vector<Extended> v(3901);
    for (int i = 0; i <= 3900; ++i) {
        const Extended d = 3500 + i - 4500.0L;
        v[static_cast<std::size_t>(i)] = 2 * (1 - std::exp(-d * d / 2));
    }
    WriteSpectrum("UNK_Star 1.CSP", Table(3500, 7400, v));
    opts.currentMinWavelength = 4400;
    opts.currentMaxWavelength = 4600;
    ClassifyTool tool(services, opts);
    tool.Show();
    ASSERT_TRUE(tool.LoadUnknown(folder.file("UNK_Star 1.CSP"), SavedSpectrumLabel(folder.file("UNK_Star 1.CSP"))));
    EXPECT_EQ(tool.unknownLabel(), "Star 1");
    tool.ToggleDifference();
    EqWidthMeasure ew(services, tool);
    EXPECT_TRUE(ew.Start());
    EXPECT_FALSE(tool.difference());  // the measured spectrum is the one shown
    EXPECT_FALSE(ew.Ok());
    EXPECT_EQ(fake.dialogs.messages.back().caption, "Line Not Correctly Marked");
    tool.PlaceCursor(250, 200);  // 4500 A, centre panel
    EXPECT_TRUE(ew.MarkShoulder(150, 150));  // 4460 A at the display's 1.0
    EXPECT_TRUE(ew.MarkShoulder(350, 150));
    EXPECT_FALSE(ew.MarkShoulder(350, 300));  // another panel
    ASSERT_TRUE(ew.Ok());
    EXPECT_NEAR(ew.result().leftIntensity, 2, 0.01);  // not the display's 1
    EXPECT_NEAR(ew.result().width, std::sqrt(2 * 3.14159265358979L), 0.1);
    EXPECT_EQ(EwResultRows(ew.result())[2], "Spectrum Name: Star 1");
    // Both shoulders on the baseline: a continuum of 0 is refused.
    ASSERT_TRUE(ew.Start());
    tool.PlaceCursor(250, 200);
    EXPECT_TRUE(ew.MarkShoulder(150, 250));
    EXPECT_TRUE(ew.MarkShoulder(350, 250));
    EXPECT_FALSE(ew.Ok());
    EXPECT_TRUE(ew.measuring());
    ew.Cancel();
}

// A flat continuum of 1.5 with a Gaussian line at 4500 A (depth 0.6 of the
// continuum, sigma 2 A: equivalent width 0.6 x 2 x sqrt(2 pi) = 3.008 A),
// and a bright stretch of 3 at 4050-4150 A that only the whole view holds:
// there the continuum is drawn at half height, zoomed in at full height.
class EwViewFixture : public ClassifyFixture {
protected:
    void SetUp() override {
        ClassifyFixture::SetUp();
        std::vector<Extended> v(1001);
        for (int i = 0; i <= 1000; ++i) {
            const Extended w = 4000 + i, d = w - 4500;
            v[static_cast<std::size_t>(i)] = w >= 4050 && w <= 4150 ? 3 : 1.5L * (1 - 0.6L * std::exp(-d * d / 8));
        }
        WriteSpectrum("UNK_Line.CSP", Table(4000, 5000, v));
        opts.currentMinWavelength = 4000;
        opts.currentMaxWavelength = 5000;
        tool.Show();
        ASSERT_TRUE(tool.LoadUnknown(folder.file("UNK_Line.CSP"), "Line"));
    }
    // A right click on the trace at the column nearest `w`, as a student
    // puts a shoulder on the continuum.
    bool Mark(Extended w) {
        const int x = static_cast<int>(std::lround((w - tool.start()) / tool.step()));
        const ViewSamples v = SampleView(*tool.unknown(), tool.start(), tool.step());
        const int y = CentreBaseline - static_cast<int>(std::lround(100 * v.values[static_cast<std::size_t>(x)]));
        return ew.MarkShoulder(x, y);
    }
    // Steps: l and r mark the left (4480 A) and right (4520 A) shoulder,
    // + and - zoom in and out, < and > pan; then OK.
    bool Measure(const std::string& steps) {
        if (!ew.Start()) return false;
        tool.PlaceCursor(250, 200);  // 4500 A at 1X
        for (char c : steps) {
            const bool done = c == 'l'   ? Mark(4480)
                              : c == 'r' ? Mark(4520)
                              : c == '+' ? tool.ZoomIn()
                              : c == '-' ? tool.ZoomOut()
                              : c == '<' ? tool.PanLeft()
                                         : tool.PanRight();
            if (!done) return false;
        }
        return ew.Ok();
    }
    ClassifyTool tool{services, opts};
    EqWidthMeasure ew{services, tool};
};

TEST_F(EwViewFixture, TheSameLineGivesTheSameWidthWhateverZoomAndPanLieBetweenTheMarks) {
    const Extended expected = 0.6L * 2 * std::sqrt(2 * 3.14159265358979L);
    // Marked and measured in one view; marked in one view and measured in
    // another (the shoulders kept at 1X's half height would read as 0.75);
    // zoomed and panned between the marks; a shoulder marked again after a
    // pan moved the line's column past the old mark's.
    for (const char* steps : {"lr", "lr++", "l++r", "++lr--", "++++l<r", "l++++>r", "+r-l", "++<l>>r+-", "lr+<r"}) {
        ASSERT_TRUE(Measure(steps)) << steps << ": "
                                    << (fake.dialogs.messages.empty() ? "" : fake.dialogs.messages.back().text);
        EXPECT_NEAR(ew.result().width, expected, 0.01L * expected) << steps;
        EXPECT_NEAR(ew.result().leftIntensity, 1.5L, 0.001L) << steps;  // the stored scale
        EXPECT_NEAR(ew.result().rightWavelength, 4520, 0.13L) << steps;
        tool.ResetView();
    }
    EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(EwViewFixture, MarksAreDrawnWhereTheyWereMadeInEveryView) {
    ASSERT_TRUE(ew.Start());
    tool.PlaceCursor(250, 200);
    ASSERT_TRUE(Mark(4480));
    EXPECT_EQ(ew.Place(ew.left()).column, 240);
    EXPECT_EQ(ew.Place(ew.left()).row, 200);  // half height: the bright stretch is in view
    ASSERT_TRUE(tool.ZoomIn());
    ASSERT_TRUE(tool.ZoomIn());  // 4375-4625 A
    EXPECT_EQ(ew.Place(ew.left()).column, 210);
    EXPECT_EQ(ew.Place(ew.left()).row, 150);  // the continuum is now the largest value in view
}

TEST_F(EwViewFixture, TheLineCentreIsTheCursorUnlessATableLinePickedItSinceStart) {
    // The dialog's own order: start, then click the line.
    ASSERT_TRUE(ew.Start());
    tool.PlaceCursor(251, 200);
    ASSERT_TRUE(Mark(4480));
    ASSERT_TRUE(Mark(4520));
    ASSERT_TRUE(ew.Ok());
    EXPECT_NEAR(ew.result().centreWavelength, 4502, 1e-9L);
    // A line picked in the table during the measurement wins over a later click.
    ASSERT_TRUE(ew.Start());
    tool.MoveCursorTo(4500.5L);
    tool.PlaceCursor(245, 200);
    ASSERT_TRUE(Mark(4480));
    ASSERT_TRUE(Mark(4520));
    ASSERT_TRUE(ew.Ok());
    EXPECT_EQ(ew.result().centreWavelength, 4500.5L);
    // Picked before Start, then the line clicked: the click.
    tool.MoveCursorTo(4400);
    ASSERT_TRUE(ew.Start());
    tool.PlaceCursor(250, 200);
    ASSERT_TRUE(Mark(4480));
    ASSERT_TRUE(Mark(4520));
    ASSERT_TRUE(ew.Ok());
    EXPECT_EQ(ew.result().centreWavelength, 4500);
}

TEST_F(EwViewFixture, ALinePickedWhileZoomedIsBroughtIntoView) {
    tool.PlaceCursor(250, 200);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(tool.ZoomIn());  // 16X about 4500 A
    tool.MoveCursorTo(4861.3L);
    EXPECT_GE(tool.cursorColumn(), 1);
    EXPECT_LE(tool.cursorColumn(), DisplayWidth - 1);
    EXPECT_LT(tool.start(), 4861.3L);
    EXPECT_GT(tool.end(), 4861.3L);
    EXPECT_EQ(tool.zoom(), 16);
    EXPECT_NEAR(tool.end() - tool.start(), 62, 1);
    // A shoulder right of the line is a right shoulder.
    ASSERT_TRUE(ew.Start());
    ASSERT_TRUE(ew.MarkShoulder(tool.cursorColumn() + 40, 150));
    EXPECT_TRUE(ew.right().set());
    EXPECT_FALSE(ew.left().set());
    // A line beyond the whole range leaves no cursor to mark from.
    tool.MoveCursorTo(6562.8L);
    EXPECT_EQ(tool.cursorColumn(), 0);
    EXPECT_FALSE(ew.MarkShoulder(100, 150));
    EXPECT_EQ(fake.dialogs.messages.back().caption, "No Line Identified!");
}

TEST_F(ClassifyFixture, AViewWithoutDataIsToldApartFromShouldersOnTheBaseline) {
    std::vector<Extended> v(201, 1.0L);
    WriteSpectrum("UNK_Short.CSP", Table(4400, 4600, v));
    opts.currentMinWavelength = 3500;
    opts.currentMaxWavelength = 7400;
    ClassifyTool tool(services, opts);
    tool.Show();
    ASSERT_TRUE(tool.LoadUnknown(folder.file("UNK_Short.CSP"), "Short"));
    EqWidthMeasure ew(services, tool);
    // Zoomed to 6000 A, far from the spectrum's 4400-4600 A.
    tool.PlaceCursor(321, 200);
    ASSERT_TRUE(tool.ZoomIn());
    ASSERT_TRUE(tool.ZoomIn());
    ASSERT_TRUE(ew.Start());
    ASSERT_TRUE(ew.MarkShoulder(200, 150));
    ASSERT_TRUE(ew.MarkShoulder(300, 150));
    EXPECT_FALSE(ew.Ok());
    EXPECT_NE(fake.dialogs.messages.back().text.find("has no data in the view"), std::string::npos);
    // In view, both shoulders on the baseline.
    tool.ResetView();
    ASSERT_TRUE(ew.Start());
    tool.MoveCursorTo(4500);
    ASSERT_TRUE(tool.ZoomIn());
    ASSERT_TRUE(ew.MarkShoulder(200, 250));
    ASSERT_TRUE(ew.MarkShoulder(300, 250));
    EXPECT_FALSE(ew.Ok());
    EXPECT_NE(fake.dialogs.messages.back().text.find("mark both \"shoulders\" above the baseline"), std::string::npos);
    // The result names the scale its intensities are on.
    EXPECT_EQ(EwResultRows({})[0], "(Units are Angstroms.  Intensities are the spectrum's stored values)");
}

TEST_F(ClassifyFixture, OneEntryAtlasMeasuredInTheTopOrBottomPanelIsOutOfRange) {
    services.files->makeFolders(folder.file("SPECTRA"));
    WriteSpectrum("SPECTRA/A0V.CSP", LibraryTable({30, 0, LuminosityV}));
    WriteText(folder.file("ONE.ATL"), "'A0 V' 0 'A0V.CSP'\r\n");
    ClassifyTool tool(services, opts);
    tool.Show();
    ASSERT_TRUE(tool.LoadAtlasPath(folder.file("ONE.ATL")));
    for (int row : {100, 300}) {
        EqWidthMeasure ew(services, tool);
        ASSERT_TRUE(ew.Start());
        tool.PlaceCursor(250, row);
        ASSERT_TRUE(ew.MarkShoulder(200, row));
        ASSERT_TRUE(ew.MarkShoulder(300, row));
        EXPECT_FALSE(ew.Ok());
        EXPECT_EQ(fake.dialogs.messages.back().text, "Cannot Calculate Equivalent Width.\r\n\r\nIndex is Out Of Range.");
    }
}

TEST_F(ClassifyFixture, LineTableNearestLineAndHelp) {
    WriteText(folder.file("SPECLNS.LNL"), "4000.00 'One' 'X.HLP'\r\n4010.00 'Two' 'X.HLP'\r\n4020.00 'Three' 'X.HLP'\r\n");
    SpectralLineTable table(services, opts);
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(SpectralLineRow(table.records()[1]), "4010.00   Two");
    EXPECT_EQ(table.NearestLine(4005), 0);  // equally close: the first
    EXPECT_EQ(table.NearestLine(4016), 2);
    EXPECT_EQ(table.NearestLine(5100), -1);
    EXPECT_EQ(table.NearestLine(3001), 0);
    const auto plain = SpectralLineHelpRows({"Just text", "more"}, "Two");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ((*plain)[2], "  Just text  ");
    const auto topics = SpectralLineHelpRows({"*One*", "a", "*Two*", "b", "c", "*Three*", "d"}, " Two");
    ASSERT_TRUE(topics.has_value());
    EXPECT_EQ(*topics, (std::vector<std::string>{" * Two *", " ", "  b  ", "  c  ", " "}));
    EXPECT_FALSE(SpectralLineHelpRows({"*One*", "a"}, "Four").has_value());
    opts.spectralLineList = "NONE.LNL";
    EXPECT_FALSE(table.Load());
    EXPECT_EQ(fake.dialogs.messages.back().caption, "File Error!");
}

TEST_F(ClassifyFixture, MeasuringToolZControlsCatalogsAndClear) {
    opts.currentMinWavelength = 3500;
    opts.currentMaxWavelength = 7400;
    opts.zLinesCatalogList = "Z.LST";
    WriteText(folder.file("Z.LST"), "'Absorption', 'A.LNS'\r\n'Emission', 'E.LNS'\r\n'Broken', 'NONE.LNS'\r\n");
    WriteText(folder.file("A.LNS"), "3933.66, 'Ca II K'\r\n4861.33, 'H-beta'\r\n");
    WriteText(folder.file("E.LNS"), "3727.42, '[O II] 3727'\r\n5006.84, '[O III] 5007'\r\n");
    SpectrumEngine engine(services, opts);
    engine.Show();
    EXPECT_NEAR(engine.pixelStep(), 6.5L, 1e-12);
    EXPECT_EQ(engine.intervals(), 39);
    EXPECT_NEAR(engine.zUnit(), 6.5L / 3500, 1e-15);
    EXPECT_FALSE(engine.recordEnabled());
    ASSERT_TRUE(engine.LoadCatalogList());
    ASSERT_TRUE(engine.CanSelect(0));
    ASSERT_TRUE(engine.LoadCatalog(0));
    ASSERT_TRUE(engine.LoadCatalog(1));
    std::vector<double> rest;
    for (const auto& l : engine.lines().lines()) rest.push_back(l.rest);
    EXPECT_EQ(rest, (std::vector<double>{3727.42, 3933.66, 4861.33, 5006.84}));
    EXPECT_FALSE(engine.CanSelect(0));
    EXPECT_EQ(fake.dialogs.messages.back().caption, "Item Already Selected");
    // A catalog that failed to open is not marked loaded: it can be tried again.
    EXPECT_FALSE(engine.LoadCatalog(2));
    EXPECT_TRUE(engine.CanSelect(2));
    // Ten fine steps move a marker at the view's low end ten columns.
    engine.SetSlider(10);
    EXPECT_NEAR(engine.z(), 10 * 6.5L / 3500, 1e-15);
    const Extended z = engine.z();
    engine.ResetSlider();
    EXPECT_EQ(engine.z(), z);
    engine.SetCoarse(true);
    engine.SetSlider(1);
    EXPECT_NEAR(engine.z(), z + 10 * engine.zUnit(), 1e-15);
    EXPECT_EQ(ZDisplayText(0.0123L).mantissa, "1.230");
    EXPECT_EQ(ZDisplayText(0.0123L).exponent, "-2");
    EXPECT_EQ(ZDisplayText(0).mantissa, "0.000");
    EXPECT_EQ(ZDisplayText(0).exponent, "0");
    // Right-clicking far from every marker finds nothing.
    EXPECT_EQ(engine.lines().Nearest(6500, 0), -1);
    engine.Clear();
    EXPECT_EQ(engine.z(), 0);
    EXPECT_TRUE(engine.lines().lines().empty());
    EXPECT_TRUE(engine.CanSelect(0));
    EXPECT_FALSE(engine.zControlsEnabled());
    // A spectrum that cannot be read leaves nothing to record.
    WriteText(folder.file("Lab3_NGC 4151 .CSP"), "3700 1\r\n3701 1\r\n3702 1\r\n");
    ASSERT_TRUE(engine.LoadSpectrum(folder.file("Lab3_NGC 4151 .CSP")));
    EXPECT_EQ(engine.label(), "NGC 4151");
    EXPECT_TRUE(engine.recordEnabled());
    EXPECT_FALSE(engine.LoadSpectrum(folder.file("none.CSP")));
    EXPECT_FALSE(engine.recordEnabled());
}

TEST_F(ClassifyFixture, MeasuringToolReadoutsGoBlankWhenWhatLiesUnderTheCursorMoves) {
    WriteText(folder.file("Lab3_Flat.CSP"), "3700 1\r\n3701 1\r\n3702 1\r\n");
    SpectrumEngine engine(services, opts);
    engine.Show();
    EXPECT_FALSE(engine.readoutsShown());
    const int x = engine.ColumnOf(5450);
    engine.SetCursor(x, 120);
    EXPECT_TRUE(engine.readoutsShown());
    EXPECT_NEAR(engine.WavelengthAt(x), 5450, engine.pixelStep());
    engine.Zoom(5400, 5900);  // the same column now reads another wavelength
    EXPECT_FALSE(engine.readoutsShown());
    engine.SetCursor(x, 120);
    EXPECT_TRUE(engine.readoutsShown());
    ASSERT_TRUE(engine.PanRight());
    EXPECT_FALSE(engine.readoutsShown());
    engine.KeyMove(1, 0);
    EXPECT_TRUE(engine.readoutsShown());
    ASSERT_TRUE(engine.LoadSpectrum(folder.file("Lab3_Flat.CSP")));
    EXPECT_FALSE(engine.readoutsShown());
    // The speed the Z stands for.
    engine.SetSlider(10);
    EXPECT_NEAR(engine.Cz(), engine.z() * 299792.458L, 1e-6L);
}

TEST_F(ClassifyFixture, ClassificationAndZRecordsChangeTheListOnlyOnOk) {
    WriteText(folder.file("Lab3_NGC 4151 .CSP"), "3700 1\r\n3701 1\r\n3702 1\r\n");
    photometry::ResultsList list(services, opts);
    bool ok = true;
    std::string typed;
    ResultsLinks links;
    links.record = [&](const std::string& id, double time, const std::function<void(photometry::ObsResult&)>& fill) {
        return list.Record(id, time, fill, [&](photometry::ObsRsltsModel& m) {
            m.spType = typed;
            return ok;
        });
    };
    SpectrumEngine engine(services, opts);
    engine.Show();
    ASSERT_TRUE(engine.LoadSpectrum(folder.file("Lab3_NGC 4151 .CSP")));
    engine.SetSlider(10);
    ok = false;
    EXPECT_FALSE(engine.Record(links));
    EXPECT_EQ(list.Count(), 0);  // no empty entry left behind
    ok = true;
    ASSERT_TRUE(engine.Record(links));
    const std::vector<photometry::ObsResult> first = list.Entries();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first[0].z, static_cast<Single>(engine.z()), 1e-7);  // as the dialog shows it, 4 digits
    // A second measurement of the same spectrum, cancelled: the recorded Z stays.
    engine.SetSlider(40);
    ok = false;
    EXPECT_FALSE(engine.Record(links));
    EXPECT_EQ(list.Entries(), first);

    // The classification of the same label: Cancel after typing keeps the entry as it was.
    ClassifyTool tool(services, opts);
    ASSERT_TRUE(tool.LoadUnknown(folder.file("Lab3_NGC 4151 .CSP"), "NGC 4151"));
    typed = "K2";
    EXPECT_FALSE(tool.RecordClassification(links));
    EXPECT_EQ(list.Entries(), first);
    ok = true;
    EXPECT_TRUE(tool.RecordClassification(links));
    EXPECT_NE(list.Entries()[0].spType, 0);
}

TEST_F(ClassifyFixture, ProgramListUnknownsAndTheirFailures) {
    services.files->makeFolders(folder.file("SPECTRA/PRACTICE"));
    WriteSpectrum("SPECTRA/PRACTICE/U1.CSP", LibraryTable({30, 0, LuminosityV}));
    WriteText(folder.file("CLASSIFY.LST"), "'Lab_Unknown 1.x' 'PRACTICE/U1.CSP'\r\n'Unknown 2' 'PRACTICE/GONE.CSP'\r\n");
    ClassifyTool tool(services, opts);
    tool.Show();
    ASSERT_TRUE(tool.LoadProgramList());
    ASSERT_EQ(tool.programList().size(), 2u);
    EXPECT_FALSE(tool.nextEnabled());
    ASSERT_TRUE(tool.LoadProgramEntry(0));
    EXPECT_EQ(tool.unknownLabel(), "Unknown 1");
    EXPECT_TRUE(tool.nextEnabled());
    // The next entry cannot be read: no unknown stays loaded.
    EXPECT_FALSE(tool.NextOnList());
    EXPECT_FALSE(tool.haveUnknown());
    EXPECT_EQ(fake.dialogs.messages.back().caption, "File Error");
    EXPECT_NE(fake.dialogs.messages.back().text.find("You Will Not Be Able to Classify This Spectrum."), std::string::npos);
    EXPECT_FALSE(tool.NextOnList());
    EXPECT_EQ(fake.dialogs.messages.back().text, "You are at the end of the spectra list.");
    // Nothing to record without an unknown; missing list and atlas files are reported.
    int asked = 0;
    ResultsLinks links;
    links.record = [&](const std::string&, double, const std::function<void(photometry::ObsResult&)>&) {
        return ++asked > 0;
    };
    EXPECT_FALSE(tool.RecordClassification(links));
    EXPECT_EQ(asked, 0);
    ASSERT_TRUE(tool.LoadProgramEntry(0));
    EXPECT_TRUE(tool.RecordClassification(links));
    EXPECT_EQ(fake.dialogs.messages.back().caption, "Classification Saved");
    EXPECT_FALSE(tool.LoadAtlasPath(folder.file("NONE.ATL")));
    EXPECT_EQ(fake.dialogs.messages.back().caption, "File Error!");
    EXPECT_EQ(fake.dialogs.messages.back().text.rfind("Unable to open Atlas File.\r\n\r\nFile Name: ", 0), 0u);
    opts.atlasList = "NONE.LST";
    EXPECT_FALSE(tool.LoadAtlasList());
    EXPECT_EQ(fake.dialogs.messages.back().text.rfind("Unable to open Atlas List File.", 0), 0u);
    // Nothing loaded at all: the equivalent width has nothing to measure.
    ClassifyTool empty(services, opts);
    EqWidthMeasure ew(services, empty);
    EXPECT_FALSE(ew.Start());
    EXPECT_EQ(fake.dialogs.messages.back().caption, "No Spectrum Loaded!");
}

}  // namespace
}  // namespace qnr::spectroscopy
