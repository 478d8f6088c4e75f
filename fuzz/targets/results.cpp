// A saved results file of either form through ResultsList::Load.
#include "photometry/RsltsList.h"
#include "MemFiles.h"
#include "Target.h"

QNR_FUZZ_TARGET(results) {
    qnr::fuzz::Platform p;
    auto services = p.services();
    p.files.put("/data/RESULTS.TXT", qnr::fuzz::BytesOf(data, size));
    // Each form is read under the switches it was saved with.
    for (bool magnitudes : {true, false}) {
        qnr::app::OptsRec opts;
        opts.usersFolder = "/data/";
        opts.computeMagnitudes = magnitudes;
        opts.includeRI = size % 2 == 1;
        qnr::photometry::ResultsList list(services, opts);
        list.Load("/data/RESULTS.TXT");
        list.ShowAll();
    }
    return 0;
}
