#include "radio/PlsrData.h"

#include <cmath>

#include "astro/StringUt.h"

namespace qnr::radio {

PulsarFields FormatPulsar(const PulsarRecord& p, Extended jd, Extended density) {
    PulsarFields f;
    f.J00Ed = p.jName;
    f.B50Ed = p.bName;
    const AngleParts ra = SplitAngleRounded(p.ra, 2);
    f.RAHr = std::to_string(ra.whole);
    f.RAMin = std::to_string(ra.minutes);
    f.RASec = FixedStr(ra.seconds, 2);
    const AngleParts dec = SplitAngleRounded(p.dec, 1);
    // The sign stands even when the whole degrees are 0.
    f.DecDeg = (p.dec < 0 ? "-" : "") + std::to_string(dec.whole);
    f.DecMin = std::to_string(dec.minutes);
    f.DecSec = FixedStr(dec.seconds, 1);
    f.PEd = FixedStr(p.period, 12);
    f.PDtEd = SciStr(p.periodDerivative, 5);
    f.PEpEd = FixedStr(p.epoch - 2400000, 4);
    f.BkgEd = FixedStr(p.skyTemperature, 1);
    f.DMEd = FixedStr(p.dm, 2);
    f.W50Ed = FixedStr(p.w50, 1);
    f.S400Ed = FixedStr(p.s400, 1);
    f.S600Ed = FixedStr(p.s600, 1);
    f.S1400Ed = FixedStr(p.s1400, 1);
    f.JDEd = FixedStr(jd - 2400000, 8);
    f.PrdEd = FixedStr(p.period + (jd - p.epoch) * 86400 * p.periodDerivative, 12);
    f.DnstyEd = FixedStr(density, 3);
    f.DistEd = density > 0 ? std::to_string(std::llround(std::nearbyint(p.dm / density))) : "-";
    return f;
}

void PulsarListView::Activate(const PulsarRecord* attached, Extended skyJd) {
    if (catalog_.empty()) return;
    index_ = 0;
    if (attached)
        for (std::size_t i = 0; i < catalog_.size(); ++i)
            if (catalog_[i].jName.find(attached->jName) != std::string::npos) {
                index_ = static_cast<int>(i);
                break;
            }
    jd_ = skyJd;
    density_ = DefaultElectronDensity;
}

void PulsarListView::Next() {
    if (index_ + 1 >= static_cast<int>(catalog_.size())) {
        dialogs_.beep();
        return;
    }
    ++index_;
}

void PulsarListView::Prev() {
    if (index_ <= 0) {
        dialogs_.beep();
        return;
    }
    --index_;
}

bool PulsarListView::Update(const std::string& jdText, const std::string& densityText) {
    auto number = [this](const std::string& text, Extended& into) {
        if (text.find_first_not_of(' ') == std::string::npos) return true;
        std::string rest = text;
        auto v = NextRealField(rest, ' ');
        if (!v || rest.find_first_not_of(' ') != std::string::npos || !std::isfinite(*v)) {
            dialogs_.show("'" + text + "' is not a valid floating point value", "Error", platform::Icon::Error);
            return false;
        }
        into = *v;
        return true;
    };
    Extended jd = jd_ - 2400000;
    if (!number(jdText, jd)) return false;
    jd_ = jd + 2400000;
    Extended density = density_;
    if (!number(densityText, density)) return false;
    density_ = density;
    return true;
}

void PulsarListView::Reset(Extended skyJd) {
    jd_ = skyJd;
    density_ = DefaultElectronDensity;
}

bool PulsarListView::Find(const std::string& text, bool j2000) {
    for (std::size_t i = 0; i < catalog_.size(); ++i) {
        const std::string& name = j2000 ? catalog_[i].jName : catalog_[i].bName;
        if (!text.empty() && name.find(text) != std::string::npos) {
            index_ = static_cast<int>(i);
            return true;
        }
    }
    dialogs_.show("\"" + text + "\" Not Found in List!", "Pulsar Not Found", platform::Icon::Error);
    return false;
}

}  // namespace qnr::radio
