// A hot list (.HTL) through HotList::Load, then its lines as the window shows them.
#include "observatory/HotList.h"
#include "MemFiles.h"
#include "Target.h"

QNR_FUZZ_TARGET(hotlist) {
    qnr::fuzz::Platform p;
    auto services = p.services();
    p.files.put("/data/LIST.HTL", qnr::fuzz::BytesOf(data, size));
    qnr::app::OptsRec opts;
    opts.usersFolder = "/data/";
    qnr::observatory::HotList list(services, opts);
    list.Load("/data/LIST.HTL");
    return 0;
}
