// The analysis window on M13's whole star list (about 18,000 stars from
// `qnrtool cluster M13 --csv`): a redraw of the colour-magnitude diagram (the
// plot model made again and painted at 800 x 600 with QPainter, as the window
// does on every change) must take under 50 ms, and the ZAMS fit under 100 ms,
// also with the reddening searched. The SVG and PNG forms are measured beside.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "analysis/PngWriter.h"
#include "analysis/Session.h"
#include "analysis/win/AnalysisForm.h"

namespace {

using namespace qnr::analysis;

std::string Run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

AnalysisSession& M13() {
    static AnalysisSession session = [] {
        AnalysisSession s;
        std::ifstream in(QNR_PROGRAM_FOLDER "/ZAMS.DAT");
        std::stringstream text;
        text << in.rdbuf();
        s.SetZams(ParseZamsTable(text.str()));
        auto rows = ReadRowsFile(SplitLines(Run("cd '" QNR_PROGRAM_FOLDER "' && ./qnrtool cluster M13 --csv")), 2461000);
        if (rows) s.SetRows(std::move(*rows));
        s.distanceModulus = 14.3;
        s.ebv = 0.02;
        return s;
    }();
    return session;
}

void CmdRedrawM13(benchmark::State& state) {
    PlotView view(M13());
    view.resize(800, 600);
    for (auto _ : state) {
        view.Rebuild();
        QImage image = view.Render(800, 600);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["stars"] = static_cast<double>(view.plot().series[0].points.size());
}
BENCHMARK(CmdRedrawM13)->Unit(benchmark::kMillisecond);

void ZamsFitM13(benchmark::State& state) {
    AnalysisSession& s = M13();
    for (auto _ : state) {
        s.fitReddening = state.range(0) != 0;
        s.ebv = 0.02;
        benchmark::DoNotOptimize(s.Fit());
    }
    state.counters["stars"] = static_cast<double>(s.rows().size());
}
BENCHMARK(ZamsFitM13)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void SvgAndPngM13(benchmark::State& state) {
    const Plot plot = M13().BuildPlot();
    for (auto _ : state) {
        if (state.range(0) == 0)
            benchmark::DoNotOptimize(PlotSvg(plot, 800, 600));
        else
            benchmark::DoNotOptimize(EncodePng(RenderPlotRaster(plot, 800, 600)));
    }
}
BENCHMARK(SvgAndPngM13)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
