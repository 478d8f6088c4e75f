#pragma once
// "Catalog Object" without its window: the catalog values of an object
// clicked in the field view, which lamps tell assigned values, and in Test
// Mode the corrected values taken into the field (OK) or written into the
// star catalog (Update).
#include <functional>
#include <string>

#include "app/Options.h"
#include "catalogs/ExtendedObjects.h"
#include "catalogs/FieldObject.h"
#include "platform/Dialogs.h"

namespace qnr::reference {

enum class LampColour { Red, Yellow, Grey };

struct Lamp {
    bool lit = false;
    LampColour colour = LampColour::Red;
};

enum class RefResult { StayOpen, Ok, Cancel, Updated };

class RefInfoModel {
public:
    // The object and the view it was clicked in.
    void SetObject(const FieldObject& object, bool finderView, bool testMode);
    void SetGalaxy(const GalaxyEntry& galaxy, bool finderView, bool testMode);

    // The texts of the window (Latin-1).
    std::string type, id, ra, dec, mag, bv, ub, sp, z, size, spLabel;
    bool typeMagenta = false;
    bool colourFieldsEnabled = true;  // B_VLbl, B_VEd, U_BLbl, U_BEd
    bool spEnabled = true;            // SpLbl, SpEd
    bool zEnabled = false, sizeEnabled = false;
    bool readOnly = true;             // MagEd, B_VEd, U_BEd, ZEd, SpEd outside Test Mode
    Lamp bvLamp, ubLamp, spLamp;
    bool updateEnabled = false;

    // A value field changed: Update is offered for a catalog star of the
    // telescope view (quasars, asteroids and galaxies are not in the star catalog).
    void Edited();

    // OK: in the telescope view the values are taken. StayOpen after an input error.
    RefResult Ok(platform::Dialogs& dialogs);
    // Update: the values are taken, then (once confirmed for the run) written
    // by `write`. An input error stops it before the catalog is touched.
    RefResult Update(platform::Dialogs& dialogs, const std::function<bool(const FieldObject&)>& write);

    bool isGalaxy() const { return galaxyEntry_; }
    const FieldObject& object() const { return object_; }
    const GalaxyEntry& galaxy() const { return galaxy_; }
    bool finderView() const { return finder_; }
    bool confirmed() const { return confirmed_; }

private:
    // False after the message; values taken before the error stay taken.
    bool TakeCatalogValues(platform::Dialogs& dialogs);

    FieldObject object_;
    GalaxyEntry galaxy_;
    bool galaxyEntry_ = false;
    bool finder_ = false;
    bool confirmed_ = false;
};

}  // namespace qnr::reference
