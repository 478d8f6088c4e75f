// The spectral line lists: the line table (SPECLNS.LNL) with its help paths,
// the comparison-line catalog list (ZOBJECTS.LST) and a line file (.LNS) that
// every entry of it is served, split from one input by MemFiles' separator.
#include "app/Options.h"
#include "help/TextLists.h"
#include "spectroscopy/SpecMeas.h"
#include "spectroscopy/SpectLns.h"
#include "MemFiles.h"
#include "Target.h"

QNR_FUZZ_TARGET(line_lists) {
    using namespace qnr;
    const auto parts = fuzz::SplitParts(data, size, 3);
    fuzz::Platform p;
    auto services = p.services();
    p.files.put("/prog/SPECLNS.LNL", parts[0]);
    app::OptsRec opts;
    opts.programFolder = "/prog/";
    opts.spectralLineList = "SPECLNS.LNL";

    spectroscopy::SpectralLineTable table(services, opts);
    if (table.Load()) {
        for (Extended w : {3933.0L, 4861.0L, 6563.0L, -1.0L, 1e30L}) table.NearestLine(w);
        for (int row = 0; row < static_cast<int>(table.records().size()) && row < 8; ++row) {
            table.HelpPath(row);
            spectroscopy::SpectralLineRow(table.records()[static_cast<std::size_t>(row)]);
        }
    }

    const auto entries = spectroscopy::ParseZCatalogList(help::SplitTextLines(parts[1]));
    for (std::size_t i = 0; i < entries.size() && i < 4; ++i) {
        fuzz::MemFileSystem files;
        files.put("/prog/" + entries[i].file, parts[2]);
        spectroscopy::TSpectLines lines;
        if (lines.Load(files, "/prog/", entries[i]) == 0) {
            lines.ApplyZ(0.158L);
            lines.Nearest(5000, 100);
        }
    }
    return 0;
}
