// The naked-eye stars (NkdEye.dat) through the dome sky.
#include "spectroscopy/Nkd_Eye.h"
#include "MemFiles.h"
#include "Target.h"

QNR_FUZZ_TARGET(naked_eye) {
    using namespace qnr;
    if (size > 64 * 1024) return -1;
    fuzz::Platform p;
    auto services = p.services();
    p.files.put("/prog/NkdEye.dat", fuzz::BytesOf(data, size));
    NakedEyeSky sky(services, "/prog/");
    Site site;
    site.latitude = 0.6L;
    if (sky.Compute(site, 2452379.0L, DomePointing{5.5L, 20.0L})) sky.Render();
    return 0;
}
