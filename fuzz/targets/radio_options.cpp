// The radio options file (QNR_RADI.INI) through RadiOptsObj::Load.
#include "radio/RadiOpts.h"
#include "MemFiles.h"
#include "Target.h"

QNR_FUZZ_TARGET(radio_options) {
    qnr::fuzz::Platform p;
    auto services = p.services();
    p.files.put("/data/QNR_RADI.INI", qnr::fuzz::BytesOf(data, size));
    qnr::radio::RadiOptsObj o(services, false);
    o.Load("/data/QNR_RADI.INI");
    return 0;
}
