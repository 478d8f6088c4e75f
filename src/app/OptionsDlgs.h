#pragma once
// The options dialogs without their windows: "Optical Simulation Options",
// "File Name Options", "Telescope Parameters", "Site Parameters" and the
// password confirmation. Each model holds the texts and switches its window
// shows; OK reads and checks every field first and changes the record only
// when all are usable, so a refused entry leaves nothing half-written.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/FileChooser.h"
#include "platform/Services.h"

namespace qnr::app {

inline constexpr const char* NoOptionsText = "No Options Assigned!";
inline constexpr const char* NoOptionsCaption = "Cannot Modify Options!";
inline constexpr const char* NonNumericText = "Numeric Conversion Error!\r\n\r\nVerify Values of Numeric Parameters.";
inline constexpr const char* NonNumericCaption = "Non-Numeric Value!";
inline constexpr const char* OutOfRangeCaption = "Value Out of Range!";

// The next depth up or down from `depth`; the ends stay.
int NextAdDepth(int depth, bool up);

// "Site Parameters" (TStationDlg) on one site block.
struct SiteBlock {
    std::string name;         // text[40]
    Extended longitude = 0;   // radians, east positive
    Extended latitude = 0;    // radians
    Extended horizon = 0;     // radians
    Single altitude = 0;      // metres
    Single utMinusLocal = 0;  // hours
};
SiteBlock SiteOf(const TelescopeEntry& telescope);
void StoreSite(const SiteBlock& site, TelescopeEntry& telescope);

class StationDialogModel {
public:
    static constexpr std::size_t MaxName = 40;
    explicit StationDialogModel(const SiteBlock& site);

    // OK: false after the message (caption "Input Error!"), the site unchanged.
    bool Ok(SiteBlock& site, platform::Dialogs& dialogs) const;

    std::string name;
    std::string lonDeg, lonMin, lonSec, latDeg, latMin, latSec;
    bool east = false, north = true;
    std::string utMinusLocal, altitude, horizon;
};

// "Telescope Parameters" (TScopeDataDlg): one page per telescope.
class ScopeDataDialogModel {
public:
    struct Page {
        std::string name, scopeFactor, finderFactor, aperture, focalLength, seeing;
        // The 1.0 m and 4.0 m pages only.
        std::string availability, reapplyWait, minAllocation, maxAllocation;
        SiteBlock site;  // edited by the page's site dialog
    };
    explicit ScopeDataDialogModel(const OptsRec& rec);

    // OK: every page is read and checked, then the three telescopes are
    // written together; false after the message with the record unchanged.
    bool Ok(OptsRec& rec, platform::Dialogs& dialogs) const;

    Page pages[3];
};

// "File Name Options" (TFileOptsDlg): one edit per file or folder name.
struct FileOptionField {
    const char* edit;   // object name of the edit
    const char* label;
    int page;           // 0 BMPTab .. 5 HotTab
    std::string OptsRec::*field;
    std::size_t capacity;
};
const std::vector<FileOptionField>& FileOptionFields();
inline constexpr const char* FileOptionPages[] = {"BMPTab", "HelpTab", "TabSheet1", "DataTab1", "DataTab2", "HotTab"};
inline constexpr const char* FileOptionPageCaptions[] = {"&Bitmaps", "&Help", "&Programs", "Data &Files",
                                                         "&Directories", "H&ot List"};
// The orbit file kind of an orbit file name: 0 QNRA_AST, 1 QNRA_MPC, 2 other.
std::uint8_t OrbitFileKindOf(const std::string& name);

class FileOptionsDialogModel {
public:
    explicit FileOptionsDialogModel(const OptsRec& rec);
    // The edit's text by object name; null for an unknown name.
    std::string* Text(const std::string& edit);
    // OK: every text cut to its field's capacity; the orbit kind recomputed.
    void Ok(OptsRec& rec) const;
    // A double click on an edit: the folder browser or file dialog that edit
    // offers; true when its text changed.
    bool Browse(const std::string& edit, const std::string& programFolder, platform::FileChooser& chooser,
                platform::Dialogs& dialogs);

    std::vector<std::string> texts;  // in FileOptionFields() order
};

// "Optical Simulation Options" (TOptionsDlg) without its sub-dialogs.
class OptionsDialogModel {
public:
    explicit OptionsDialogModel(const OptsRec& rec);

    // The password confirmation ("Confirm Password Change"): the text typed
    // again, or nullopt when it was cancelled.
    using ConfirmPassword = std::function<std::optional<std::string>()>;
    // OK: false after the message (the dialog stays open, rec unchanged).
    // A changed password is confirmed last; a confirmation that does not
    // match keeps the old password and still accepts the rest.
    bool Ok(OptsRec& rec, platform::Dialogs& dialogs, const ConfirmPassword& confirm) const;

    // Ticking Edit Mode removes Limit Slewing and disables its box.
    void SetEditMode(bool on);
    bool slewBoxEnabled() const { return !editMode; }
    // Stepping the AD depth with the spin button.
    void StepAdDepth(bool up);
    // Liquid nitrogen cooling has no dark noise to set.
    bool darkNoiseEnabled() const { return cooling == 0; }

    // General
    std::string slewRate, horizon, finderField, instrumentField, fieldFactor, finderMag;
    bool editMode = false, demoMode = false, limitSlewing = false, fastSlewing = false, showObjectId = false,
         fastScope = false, restrictScope = false, sound = false, testMode = false, writeLog = false,
         timeDependent = false, administrator = false, wholeSky = false;
    // Photometer
    std::string baseMag, skyMag, baseCount, photometerTimer;
    bool computeMagnitudes = false, includeRI = false;
    // Spectrometer
    std::string spectrometerSky, spectrometerBase, spectrometerTimer, minWavelength, maxWavelength;
    bool allowRangeChange = false, showObjectMag = false;
    // CCD camera
    std::string cameraName, pixelWidth, pixelHeight, imageWidth, imageHeight, readNoise, darkNoise, bias,
        cameraMag, cameraCount, cameraTime, wellDepth, adDepth;
    int cooling = 0;
    bool positionNoise = false;
    // Beside the pages
    std::string labTable, password;

private:
    std::string currentPassword_;
};

}  // namespace qnr::app
