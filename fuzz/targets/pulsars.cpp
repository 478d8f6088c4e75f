// The pulsar catalog (PULSARS.DAT) through PlsrList::Load and the nearest-pulsar search.
#include "radio/Pulsars.h"
#include "MemFiles.h"
#include "Target.h"

QNR_FUZZ_TARGET(pulsars) {
    qnr::fuzz::MemFileSystem files;
    files.put("/data/PULSARS.DAT", qnr::fuzz::BytesOf(data, size));
    qnr::radio::PlsrList list;
    list.Load(files, "/data/PULSARS.DAT");
    return 0;
}
