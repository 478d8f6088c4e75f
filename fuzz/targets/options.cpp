// The options file (QNR_OPTS.INI) through OptsObj::ReadFile.
#include "app/Options.h"
#include "MemFiles.h"
#include "Target.h"

QNR_FUZZ_TARGET(options) {
    qnr::fuzz::Platform p;
    auto services = p.services();
    p.files.put("/data/QNR_OPTS.INI", qnr::fuzz::BytesOf(data, size));
    qnr::app::OptsObj o(services);
    o.InitIdentification(qnr::app::OptionsFileName, qnr::app::ProgramVersion);
    o.ReadFile("/data/QNR_OPTS.INI");
    return 0;
}
