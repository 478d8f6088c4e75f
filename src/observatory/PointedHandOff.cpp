#include "observatory/PointedHandOff.h"

#include <cmath>

namespace qnr::observatory {

PointedHandOff::PointedHandOff(const app::OptsRec& opts, SkyCatalogs& sky, int instrument, int telescope,
                               Extended jd)
    : opts_(opts), sky_(sky), view_(opts, sky), telescope_(telescope) {
    const app::TelescopeEntry& t = opts.telescopes[static_cast<std::size_t>(telescope)];
    request_.telescope = true;
    request_.instrument = instrument;
    request_.jd = jd;
    request_.finderOffset = static_cast<int>(std::nearbyint(t.finderFactor));
    request_.scopeOffset = static_cast<int>(std::nearbyint(t.scopeFactor));
    request_.telescopeIndex = telescope;
}

bool PointedHandOff::Point(Extended ra, Extended dec) {
    request_.ra = ra;
    request_.dec = dec;
    const ViewOutcome o = view_.Update(request_);
    notices_ = view_.TakeNotices();
    return o == ViewOutcome::Shown || o == ViewOutcome::Built;
}

std::optional<FieldObject> PointedHandOff::CurrentObject() { return view_.CurrentObject(request_, acceptance_); }

Extended PointedHandOff::TelescopeBaseMagnitude() {
    return static_cast<Extended>(opts_.baseMagnitude) + opts_.telescopes[static_cast<std::size_t>(telescope_)].scopeFactor;
}

}  // namespace qnr::observatory
