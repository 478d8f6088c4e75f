#include "reference/StDatDlg.h"

#include "astro/StringUt.h"
#include "catalogs/SpType.h"
#include "reference/ClstrLst.h"

namespace qnr::reference {

namespace {

std::string ValueText(Single v) { return v >= NoMagnitude ? std::string() : FixedStr(v, 3); }

constexpr const char* DegreeSign = "\xB0";

}  // namespace

void RefInfoModel::SetObject(const FieldObject& o, bool finderView, bool testMode) {
    object_ = o;
    galaxyEntry_ = false;
    finder_ = finderView;
    id = o.name;
    ra = SexaStr(o.ra, 2, "h ", "m ", "s");
    dec = SexaStr(o.dec, 1, std::string(DegreeSign) + " ", "' ", "\"");
    mag = ValueText(o.V);
    bvLamp = ubLamp = spLamp = Lamp{};
    size.clear();
    z.clear();
    sizeEnabled = false;
    zEnabled = false;
    if (o.kind == KindStar || o.kind == KindAsteroid || o.kind == KindQuasar) {
        bv = ValueText(o.BV);
        ub = ValueText(o.UB);
        bvLamp.lit = o.bvAssigned;
        ubLamp.lit = o.ubAssigned;
    } else {
        bv.clear();
        ub.clear();
    }
    if (o.kind == KindStar || o.kind == KindAsteroid) {
        type = o.kind == KindStar ? "Star" : "Asteroid";
        typeMagenta = false;
        spLabel = "Spectral Type:";
        sp = SpTypeText(o.spType);
        spLamp.lit = o.classAssigned || o.luminosityAssigned;
        // Yellow tells that only the luminosity class is assigned.
        spLamp.colour = o.classAssigned ? LampColour::Red : LampColour::Yellow;
    } else if (o.kind == KindQuasar) {
        type = "Non-Stellar";
        typeMagenta = true;
        zEnabled = true;
        z = FixedStr(o.Z, 3);
        spLabel = "Spectrum:";
        sp = "Redshifted QSO";
    } else {
        type = "Non-Stellar";
        typeMagenta = true;
        zEnabled = true;
        z = FixedStr(o.Z, 3);
        sizeEnabled = true;
        spLabel = "Type:";
        sp.clear();
    }
    colourFieldsEnabled = !finderView;
    spEnabled = !finderView;
    if (finderView) bvLamp.colour = ubLamp.colour = spLamp.colour = LampColour::Grey;
    readOnly = !testMode;
    updateEnabled = false;
}

void RefInfoModel::SetGalaxy(const GalaxyEntry& g, bool finderView, bool testMode) {
    galaxy_ = g;
    galaxyEntry_ = true;
    finder_ = finderView;
    id = g.name;
    ra = SexaStr(g.ra, 2, "h ", "m ", "s");
    dec = SexaStr(g.dec, 1, std::string(DegreeSign) + " ", "' ", "\"");
    mag = FixedStr(g.magnitude, 3);
    type = "Galaxy";
    typeMagenta = false;
    bv = ValueText(g.BV);
    ub = ValueText(g.UB);
    bvLamp = Lamp{true, finderView ? LampColour::Grey : LampColour::Red};
    ubLamp = bvLamp;
    zEnabled = true;
    z = SciStr(g.spare, 4);
    sizeEnabled = true;
    size = g.major == 0 ? std::string() : FixedStr(g.major, 1) + (g.minor != 0 ? "x" + FixedStr(g.minor, 1) : "");
    spLabel = "Galaxy Type:";
    sp = GalaxyTypeText(g);
    spEnabled = true;
    spLamp = Lamp{false, LampColour::Red};
    colourFieldsEnabled = !finderView;
    readOnly = !testMode;
    updateEnabled = false;
}

void RefInfoModel::Edited() {
    // Only a star of the instrument catalog can be written back to it.
    updateEnabled = !galaxyEntry_ && !finder_ && object_.kind == KindStar;
}

bool RefInfoModel::TakeCatalogValues(platform::Dialogs& dialogs) {
    auto numeric = [&](const std::string& text, Single& out) {
        if (help::Trim(text).empty()) {
            out = NoMagnitude;
            return true;
        }
        const auto v = FieldNumber(text);
        if (!v) {
            dialogs.show("Numeric Conversion Error!\r\n\r\nVerify Values of Numeric Parameters.", "Non-Numeric Value!",
                         platform::Icon::Error);
            return false;
        }
        out = static_cast<Single>(*v);
        return true;
    };
    if (galaxyEntry_) {
        Single m = 0;
        if (!numeric(mag, m)) return false;
        galaxy_.magnitude = m;
        if (!help::Trim(z).empty()) {
            Single spare = 0;
            if (!numeric(z, spare)) return false;
            galaxy_.spare = spare;
        }
        return true;
    }
    Single v = 0;
    if (!numeric(mag, v)) return false;
    object_.V = v;
    Single colour = 0;
    if (!numeric(bv, colour)) return false;
    if (colour != object_.BV) {
        object_.BV = colour;
        object_.bvAssigned = false;
    }
    if (!numeric(ub, colour)) return false;
    if (colour != object_.UB) {
        object_.UB = colour;
        object_.ubAssigned = false;
    }
    // A quasar's "Redshifted QSO" is no spectral type: its code stays.
    if (object_.kind == KindQuasar) return true;
    if (help::Trim(sp).empty()) {
        object_.spType = 0;
        return true;
    }
    const SpectralTypeCode code = ParseSpType(help::Trim(sp));
    if (code == 0) {
        dialogs.show("Spectral Type is Invalid!", "Input Error!", platform::Icon::Error);
        return false;
    }
    if (code != object_.spType) {
        object_.spType = code;
        object_.classAssigned = false;
        object_.luminosityAssigned = false;
    }
    return true;
}

RefResult RefInfoModel::Ok(platform::Dialogs& dialogs) {
    if (finder_) return RefResult::Ok;
    return TakeCatalogValues(dialogs) ? RefResult::Ok : RefResult::StayOpen;
}

RefResult RefInfoModel::Update(platform::Dialogs& dialogs, const std::function<bool(const FieldObject&)>& write) {
    // An input error stops here: invalid values never reach the catalog.
    if (!TakeCatalogValues(dialogs)) return RefResult::StayOpen;
    if (galaxyEntry_ || finder_ || object_.kind != KindStar) return RefResult::Ok;
    if (!confirmed_)
        confirmed_ = dialogs.ask({"Are you sure you want to make changes to the Master Catalog?", "Update Master File?",
                                  platform::Buttons::OKCancel, platform::Icon::Error}) == platform::Answer::OK;
    if (!confirmed_) return RefResult::Ok;
    if (write) write(object_);
    return RefResult::Updated;
}

}  // namespace qnr::reference
