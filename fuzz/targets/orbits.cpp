// An orbit file (.CMO) through the asteroid list: the list for a night, the
// in-field list, the report and each body's elements.
#include "app/Options.h"
#include "catalogs/AstFlDlg.h"
#include "MemFiles.h"
#include "Target.h"

QNR_FUZZ_TARGET(orbits) {
    using namespace qnr;
    // Keep each run short: the list propagates every record.
    if (size > 20 * 256) return -1;
    fuzz::Platform p;
    auto services = p.services();
    p.files.put("/prog/ORBIT/QNRA_MPC.CMO", fuzz::BytesOf(data, size));
    app::OptsRec opts;
    opts.programFolder = "/prog/";
    opts.orbitFile = "/prog/ORBIT/QNRA_MPC.CMO";
    TOrbitList list(services, opts);
    if (list.ComputeList(37000.0)) {
        list.SetFieldLimits({0, 24, -90, 90, 20});
        list.ComputeInField();
        list.Report();
        for (int i = 0; i < 4; ++i) {
            list.Elements(i);
            list.FormatForHotList(i);
        }
    }
    return 0;
}
