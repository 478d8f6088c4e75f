// A receiver data file (.PLR) through LoadPlr, then its text as saved again.
#include "radio/RcvrData.h"
#include "MemFiles.h"
#include "Target.h"

QNR_FUZZ_TARGET(plr) {
    using namespace qnr;
    fuzz::MemFileSystem files;
    files.put("/data/PULSAR.PLR", fuzz::BytesOf(data, size));
    radio::RcvrDataObj rec;
    radio::LoadPlr(files, "/data/PULSAR.PLR", rec);
    rec.FileText();
    return 0;
}
