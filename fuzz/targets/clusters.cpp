// The cluster list (CLUSTERS.DAT) through the list window's model, and the
// quasar catalog through the quasar lists in each order.
#include "app/Options.h"
#include "reference/ClstrLst.h"
#include "reference/QSOList.h"
#include "MemFiles.h"
#include "Target.h"

QNR_FUZZ_TARGET(clusters) {
    using namespace qnr;
    const auto parts = fuzz::SplitParts(data, size, 2);
    fuzz::Platform p;
    auto services = p.services();
    p.files.put("/prog/CLUSTERS.DAT", parts[0]);
    p.files.put("/prog/ZARN_QSO.DAT", parts[1]);
    app::OptsRec opts;
    opts.programFolder = "/prog/";
    opts.usersFolder = "/users/";
    opts.qsoCatalog = "ZARN_QSO.DAT";

    reference::ClusterListModel clusters(services, opts);
    if (clusters.Load("/prog/CLUSTERS.DAT")) {
        clusters.Lines();
        for (int line = clusters.firstEntryLine(); line < clusters.firstEntryLine() + 4; ++line) {
            clusters.SelectLine(line);
            if (auto e = clusters.Selection()) reference::HotListNameOf(e->name);
        }
    }
    for (std::uint8_t sort = 0; sort < 4; ++sort) {
        reference::QSOReport report(services, opts);
        report.Run({20.0f, sort});
    }
    return 0;
}
