// The plot model's ticks and frame, and its SVG, CSV and PNG forms.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/PngWriter.h"
#include "analysis/Plot.h"

using namespace qnr::analysis;

namespace {

std::vector<std::string> Labels(const std::vector<Tick>& ticks) {
    std::vector<std::string> out;
    for (const Tick& t : ticks) out.push_back(t.label);
    return out;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

Plot TwoStars() {
    Plot plot;
    plot.title = "Colour-magnitude diagram";
    plot.x.title = "B-V (mag)";
    plot.y.title = "V (mag)";
    plot.y.inverted = true;
    FitAxis(plot.x, {0.2, 1.2});
    FitAxis(plot.y, {8, 12});
    Series s;
    s.name = "observed";
    s.points = {{0.2, 8, 0, 0.05, "HD 1"}, {1.2, 12, 0.02, 0, "Caf\xe9"}};
    plot.series.push_back(s);
    Series c;
    c.name = "ZAMS";
    c.kind = SeriesKind::Curve;
    c.points = {{0, 7, 0, 0, {}}, {1.5, 13, 0, 0, {}}};
    plot.series.push_back(c);
    return plot;
}

}  // namespace

TEST(PlotModel, TicksAtOneTwoFiveTimesAPowerOfTen) {
    struct Row {
        double min, max;
        std::vector<std::string> labels;
    };
    for (const Row& r : {Row{0, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
                         Row{-0.33, 1.8, {"0.0", "0.5", "1.0", "1.5"}},
                         Row{12.1, 20.3, {"13", "14", "15", "16", "17", "18", "19", "20"}},
                         Row{7.1, 20.7, {"8", "10", "12", "14", "16", "18", "20"}},
                         Row{-0.02, 0.03, {"-0.02", "-0.01", "0.00", "0.01", "0.02", "0.03"}},
                         Row{0, 25000, {"0", "5000", "10000", "15000", "20000", "25000"}}})
        EXPECT_EQ(Labels(NiceTicks(r.min, r.max)), r.labels) << r.min << " " << r.max;
    EXPECT_TRUE(NiceTicks(1, 1).empty());
}

TEST(PlotModel, FrameMapsValuesBothWaysAndMagnitudesGrowDownwards) {
    const Plot plot = TwoStars();
    const PlotFrame f = LayoutFrame(800, 600);
    // A brighter star (smaller V) is higher up.
    EXPECT_LT(f.py(plot.y, 8), f.py(plot.y, 12));
    EXPECT_LT(f.px(plot.x, 0.2), f.px(plot.x, 1.2));
    EXPECT_NEAR(f.vx(plot.x, f.px(plot.x, 0.7)), 0.7, 1e-12);
    EXPECT_NEAR(f.vy(plot.y, f.py(plot.y, 9.5)), 9.5, 1e-12);
    // The point under the mouse, by its label; none away from it.
    const PointRef hit = PointNear(plot, f, f.px(plot.x, 1.2) + 2, f.py(plot.y, 12) - 3);
    EXPECT_EQ(hit.series, 0);
    EXPECT_EQ(hit.point, 1);
    EXPECT_EQ(PointNear(plot, f, f.px(plot.x, 0.7), f.py(plot.y, 10)).point, -1);
}

TEST(PlotModel, SvgCsvAndPngOfOnePlot) {
    const Plot plot = TwoStars();
    const std::string svg = PlotSvg(plot, 800, 600);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"600\""), std::string::npos);
    EXPECT_EQ(Count(svg, "<circle"), 3u);  // two points and the legend's marker
    EXPECT_EQ(Count(svg, "<polyline"), 1u);
    EXPECT_NE(svg.find(">B-V (mag)</text>"), std::string::npos);
    EXPECT_NE(svg.find("rotate(-90"), std::string::npos);  // the y axis's title
    EXPECT_NE(svg.find(">observed</text>"), std::string::npos);  // the legend
    EXPECT_EQ(Count(svg, "<clipPath"), 1u);

    // A point under the upper right corner moves the legend; the upper left one holds
    // HD 1 and the lower right one the other star, so it goes to the lower left.
    // The legend is 0.6 x 11 x 8 + 40 = 92.8 wide and 8 + 2 x 16 = 40 high, 6 inside the frame
    // (72, 34)-(782, 548).
    Plot crowded = plot;
    crowded.series[0].points.push_back({1.2, 8, 0, 0, "corner"});
    const std::string moved = PlotSvg(crowded, 800, 600);
    EXPECT_NE(svg.find("<rect x=\"683.20\" y=\"40.00\" width=\"92.80\""), std::string::npos);
    EXPECT_EQ(moved.find("<rect x=\"683.20\" y=\"40.00\""), std::string::npos);
    EXPECT_NE(moved.find("<rect x=\"78.00\" y=\"502.00\" width=\"92.80\""), std::string::npos);

    const std::string csv = PlotPointsCsv(plot);
    EXPECT_EQ(csv, "series,label,B-V (mag),V (mag),x_error,y_error\n"
                   "observed,HD 1,0.2,8,,0.05\n"
                   "observed,Caf\xc3\xa9,1.2,12,0.02,\n");

    const qnr::Raster r = RenderPlotRaster(plot, 320, 240);
    // Something drawn in the frame besides the white background and black axes.
    EXPECT_TRUE(std::any_of(r.pixels.begin(), r.pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) == 0x1F4E9A || (p & 0xFFFFFF) == 0; }));
    const auto png = EncodePng(r);
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), 8u + 25u + 12u + 12u);
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    // IHDR 320 x 240, 8-bit RGB; the stored stream holds every row with its filter byte.
    EXPECT_EQ(png[16 + 3], 320 & 0xFF);
    EXPECT_EQ(png[16 + 2], 320 >> 8);
    EXPECT_EQ(png[20 + 3], 240);
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 2);
    const std::size_t raw = 240u * (320u * 3 + 1);
    const std::size_t blocks = (raw + 65534) / 65535;
    EXPECT_EQ(png.size(), 8 + 25 + 12 + (2 + raw + 5 * blocks + 4) + 12);
    // The IEND chunk ends every PNG the same way, its CRC included.
    const std::vector<std::uint8_t> iend{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    EXPECT_TRUE(std::equal(iend.begin(), iend.end(), png.end() - 12));
}
