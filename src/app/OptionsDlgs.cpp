/*
 * Dialog models for the options: each constructor turns the record (or one site) into editable
 * texts and switches, and each Ok parses those texts back, checks them and writes the record only
 * once every check has passed. Parsing goes through Real, Rounded and Integer, which return
 * nullopt for unusable text. A text that does not parse ends Ok at once with the non-numeric
 * message. Range checks gather in an OptionRangeCheck whose problem is reported once, after all
 * checks. The station, telescope and optics models build their results in a local copy, so a
 * refused Ok leaves the caller's record as it was; the file-name model performs no checks.
 */
#include "app/OptionsDlgs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>

#include "astro/MathStd.h"
#include "astro/StringUt.h"

namespace qnr::app {

namespace {

using platform::Icon;

// Reads the text as one real number, working on a copy so the caller's text stays untouched; a
// failed parse, an infinity or a NaN all give nullopt, so no caller ever stores a non-finite
// value.
std::optional<Extended> Real(const std::string& text) {
    std::string rest = text;
    auto v = NextRealField(rest, '\0');
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return *v;
}

// A typed number rounded to a whole one, when it fits an int32.
std::optional<std::int64_t> Rounded(const std::string& text) {
    // nearbyint follows the current rounding mode, which by default rounds halves to even: "2.5"
    // gives 2 and "3.6" gives 4. A value past the int32 range, such as "3e9", gives nullopt, so
    // the callers' later int32 casts stay defined and the text counts as non-numeric.
    auto v = Real(text);
    if (!v) return std::nullopt;
    const Extended r = std::nearbyint(*v);
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int64_t>(r);
}

// Whole numbers only, as the integer edits read them.
std::optional<std::int64_t> Integer(const std::string& text) {
    // Unlike Rounded, no real is read and nothing is rounded: whether a text such as "12.5" counts
    // is left to NextIntField.
    std::string rest = text;
    auto v = NextIntField(rest, '\0');
    if (!v) return std::nullopt;
    return static_cast<std::int64_t>(*v);
}

// The record's range check, reported as the dialogs report it.
class RangeCheck : public OptionRangeCheck {
public:
    // True when no check failed; otherwise the first failed value's sentence is shown under the
    // out-of-range caption and false is returned, so Ok can stop before touching the record.
    bool Report(platform::Dialogs& dialogs) const {
        if (!problem) return true;
        dialogs.show(*problem, OutOfRangeCaption, Icon::Error);
        return false;
    }
};

// Returns false so that every Ok can end with a single "return NonNumeric(dialogs)".
bool NonNumeric(platform::Dialogs& dialogs) {
    dialogs.show(NonNumericText, NonNumericCaption, Icon::Error);
    return false;
}

std::string WholeText(std::int64_t v) { return std::to_string(v); }

}  // namespace

// Steps through AdDepths and clamps at the ends. Going up returns the first depth above the given
// one, else the largest; going down scans from the end for the first depth below it, else the
// smallest. So 12 goes up to 14 and down to 8, 16 up stays 16, 8 down stays 8, and an unlisted 10
// goes up to 12.
int NextAdDepth(int depth, bool up) {
    const int* begin = std::begin(AdDepths);
    const int* end = std::end(AdDepths);
    if (up) {
        for (const int* p = begin; p != end; ++p)
            if (*p > depth) return *p;
        return *(end - 1);
    }
    for (const int* p = end; p != begin; --p)
        if (*(p - 1) < depth) return *(p - 1);
    return *begin;
}

// ---------------------------------------------------------------------------
// Site Parameters

SiteBlock SiteOf(const TelescopeEntry& t) {
    // The brace order must follow SiteBlock's members, which StoreSite names one by one; swapping
    // two of them would put longitude into latitude without any complaint.
    return {t.siteName, t.longitude, t.latitude, t.horizonLimit, t.altitude, t.utMinusLocal};
}

// The exact reverse of SiteOf, so a site taken out and stored back leaves the entry unchanged.
void StoreSite(const SiteBlock& s, TelescopeEntry& t) {
    t.siteName = s.name;
    t.longitude = s.longitude;
    t.latitude = s.latitude;
    t.horizonLimit = s.horizon;
    t.altitude = s.altitude;
    t.utMinusLocal = s.utMinusLocal;
}

// Angles are shown as the absolute value in degrees, split by SplitAngleRounded with seconds to
// two decimals, with the sign held in a flag. East needs a longitude strictly above zero, so
// longitude 0 shows as west, while north includes zero, so the equator shows as north.
StationDialogModel::StationDialogModel(const SiteBlock& s) : name(s.name.substr(0, MaxName)) {
    const AngleParts lon = SplitAngleRounded(std::fabs(s.longitude * RadToDeg), 2);
    lonDeg = std::to_string(lon.whole);
    lonMin = std::to_string(lon.minutes);
    lonSec = FixedStr(lon.seconds, 2);
    east = s.longitude > 0;
    const AngleParts lat = SplitAngleRounded(std::fabs(s.latitude * RadToDeg), 2);
    latDeg = std::to_string(lat.whole);
    latMin = std::to_string(lat.minutes);
    latSec = FixedStr(lat.seconds, 2);
    north = s.latitude >= 0;
    utMinusLocal = FixedStr(s.utMinusLocal, 1);
    altitude = FixedStr(s.altitude, 1);
    horizon = FixedStr(s.horizon * RadToDeg, 1);
}

// Each refusal shows its sentence under "Input Error!" and returns false, leaving site as it was.
bool StationDialogModel::Ok(SiteBlock& site, platform::Dialogs& dialogs) const {
    auto refuse = [&](const char* text) {
        dialogs.show(text, "Input Error!", Icon::Error);
        return false;
    };
    const auto zone = Real(utMinusLocal), alt = Real(altitude), horz = Real(horizon);
    // The zone is limited to ±12 hours; the altitude is only required to be a number.
    if (!zone || !alt || !horz || std::fabs(*zone) > 12)
        return refuse("Error In Station Altitude or Local Time Difference!");
    // A horizon at or beyond the zenith leaves no sky to point at.
    if (std::fabs(*horz) >= 90) return refuse("The horizon altitude must lie between -90 and +90 degrees.");

    const auto ld = Real(lonDeg), lm = Real(lonMin), ls = Real(lonSec);
    if (!ld || !lm || !ls) return refuse("Longitude is Invalid!");
    // Minutes and seconds are not bounded on their own: 10° 30' 36" gives 10.51°, and 0° 90' 0"
    // also passes as 1.5°. Only the sum is checked against 0..180; a negative degree text such as
    // -1° 30' sums to -0.5 and is refused.
    const Extended lon = *ld + *lm / 60 + *ls / 3600;
    if (lon < 0 || lon > 180) return refuse("Longitude is Invalid!");

    const auto bd = Real(latDeg), bm = Real(latMin), bs = Real(latSec);
    if (!bd || !bm || !bs) return refuse("Latitude is Invalid!");
    const Extended lat = *bd + *bm / 60 + *bs / 3600;
    if (lat < 0 || lat > 90) return refuse("Latitude is Invalid!");

    // Reached only after every check, so site is written whole or not at all; the sign comes back
    // from the east and north flags.
    site.name = name.substr(0, MaxName);
    site.longitude = (east ? lon : -lon) * DegToRad;
    site.latitude = (north ? lat : -lat) * DegToRad;
    site.horizon = *horz * DegToRad;
    site.altitude = static_cast<Single>(*alt);
    site.utMinusLocal = static_cast<Single>(*zone);
    return true;
}

// ---------------------------------------------------------------------------
// Telescope Parameters

ScopeDataDialogModel::ScopeDataDialogModel(const OptsRec& rec) {
    // One page for each of the three telescopes; reals are shown with fixed decimals and the byte
    // fields as whole numbers.
    for (std::size_t i = 0; i < 3; ++i) {
        const TelescopeEntry& t = rec.telescopes[i];
        Page& p = pages[i];
        p.name = t.name.substr(0, 40);
        p.scopeFactor = FixedStr(t.scopeFactor, 2);
        p.finderFactor = FixedStr(t.finderFactor, 2);
        p.aperture = FixedStr(t.aperture, 1);
        p.focalLength = FixedStr(t.focalLength, 1);
        p.seeing = FixedStr(t.seeingDisk, 1);
        p.availability = FixedStr(t.availability, 2);
        p.reapplyWait = WholeText(t.reapplyWait);
        p.minAllocation = WholeText(t.minAllocation);
        p.maxAllocation = WholeText(t.maxAllocation);
        p.site = SiteOf(t);
    }
}

// The labels feed only the messages, in page order. Work is done in a copy of the telescopes: a
// non-numeric text returns at once, while range problems are collected across all three pages and
// reported together at the end, and rec.telescopes is replaced only when none was found.
bool ScopeDataDialogModel::Ok(OptsRec& rec, platform::Dialogs& dialogs) const {
    static const char* const scopeNames[3] = {"0.4 m", "1.0 m", "4.0 m"};
    std::array<TelescopeEntry, 3> next = rec.telescopes;
    RangeCheck check;
    for (std::size_t i = 0; i < 3; ++i) {
        const Page& p = pages[i];
        TelescopeEntry& t = next[i];
        const auto sf = Real(p.scopeFactor), ff = Real(p.finderFactor), ap = Real(p.aperture),
                   fl = Real(p.focalLength), see = Real(p.seeing);
        if (!sf || !ff || !ap || !fl || !see) return NonNumeric(dialogs);
        const std::string of = std::string(" of the ") + scopeNames[i] + " telescope";
        check.real("The aperture" + of, *ap, OptionRanges::MinAperture, OptionRanges::MaxAperture, " mm");
        check.real("The focal length" + of, *fl, OptionRanges::MinFocalLength, OptionRanges::MaxFocalLength, " mm");
        check.real("The seeing disk" + of, *see, OptionRanges::MinSeeing, OptionRanges::MaxSeeing, " arc seconds");
        t.name = p.name.substr(0, 40);
        t.scopeFactor = static_cast<Single>(*sf);
        t.finderFactor = static_cast<Single>(*ff);
        t.aperture = static_cast<Single>(*ap);
        t.focalLength = static_cast<Single>(*fl);
        t.seeingDisk = static_cast<Single>(*see);
        StoreSite(p.site, t);
        if (i == 0) continue;  // the default telescope is always available
        const auto av = Real(p.availability);
        // Rounded is used so that a typed "300" is refused by the range check, while "0.4" rounds
        // to 0 and fails the range 1..255.
        const auto wait = Rounded(p.reapplyWait), lo = Rounded(p.minAllocation), hi = Rounded(p.maxAllocation);
        if (!av || !wait || !lo || !hi) return NonNumeric(dialogs);
        // Byte fields: a value above 255 is refused rather than wrapped.
        check.real("The availability" + of, *av, 0, 1, "");
        check.whole("The reapply wait" + of, *wait, 1, 255, " minutes");
        check.whole("The minimum allocation" + of, *lo, 1, 255, " uses");
        check.whole("The maximum allocation" + of, *hi, 1, 255, " uses");
        // Allocation order is a rule of its own: a minimum of 5 with a maximum of 3 is refused
        // even though both lie within 1..255.
        check.require(*lo <= *hi, "The minimum allocation" + of + " must not exceed its maximum allocation.");
        // Once any problem is recorded the byte casts are skipped, because the values may be out
        // of range; the copy is thrown away by Report in any case.
        if (check.problem) continue;
        t.availability = static_cast<Single>(*av);
        t.reapplyWait = static_cast<std::uint8_t>(*wait);
        t.minAllocation = static_cast<std::uint8_t>(*lo);
        t.maxAllocation = static_cast<std::uint8_t>(*hi);
    }
    if (!check.Report(dialogs)) return false;
    rec.telescopes = next;
    return true;
}

// ---------------------------------------------------------------------------
// File Name Options

const std::vector<FileOptionField>& FileOptionFields() {
    // Built once, on first use. Its order sets the order of FileOptionsDialogModel's texts, which
    // are matched to these entries by index. Each entry gives the edit name, its label, a number
    // shared by related entries, the record member and the capacity that Ok cuts the text to.
    static const std::vector<FileOptionField> fields = {
        {"LogoEd", "Logo:", 0, &OptsRec::logoBitmap, 71},
        {"TitleEd", "Title:", 0, &OptsRec::titleBitmap, 71},
        {"LogFlEd", "Log File:", 0, &OptsRec::logFile, 255},
        {"MnHlpEd", "Main Help List:", 1, &OptsRec::mainHelpList, 71},
        {"ObsHlpEd", "Observatory Help List:", 1, &OptsRec::observatoryHelpList, 71},
        {"SpHlpEd", "Spectrometer Help List:", 1, &OptsRec::spectrometerHelpList, 71},
        {"PhotoHlpEd", "Photometer Help List:", 1, &OptsRec::photometerHelpList, 71},
        {"CCDCamHlpEd", "CCD Camera Help List:", 1, &OptsRec::cameraHelpList, 71},
        {"SpMeasHlpEd", "Spectrum Measuring Help List:", 1, &OptsRec::measuringHelpList, 71},
        {"SpClHlpEd", "Classification Help List:", 1, &OptsRec::classificationHelpList, 71},
        {"UsrHlpEd", "User Help File:", 1, &OptsRec::userHelp, 71},
        {"RmdrEd", "Reminder File:", 1, &OptsRec::reminderFile, 71},
        {"SpShtEd", "Spreadsheet:", 2, &OptsRec::spreadsheetProgram, 255},
        {"AstPgmEd", "Astrometry:", 2, &OptsRec::astrometryProgram, 255},
        {"GlxyImgsEd", "Galaxy Images List:", 3, &OptsRec::galaxyImagesList, 71},
        {"ZLnsCatEd", "Z Lines Catalog List:", 3, &OptsRec::zLinesCatalogList, 71},
        {"AtlListEd", "Spectra Atlas List:", 3, &OptsRec::atlasList, 71},
        {"LnListEd", "Spectral Line List:", 3, &OptsRec::spectralLineList, 71},
        {"GlxyCatEd", "Galaxy Catalog:", 3, &OptsRec::galaxyCatalog, 71},
        {"QSOCatEd", "QSO Catalog:", 3, &OptsRec::qsoCatalog, 71},
        {"QSOSpEd", "QSO Spectrum:", 3, &OptsRec::qsoSpectrum, 71},
        {"SpClassifyEd", "Classification List:", 3, &OptsRec::classificationList, 71},
        {"ClstrEd", "Cluster List:", 3, &OptsRec::clusterList, 71},
        {"CGSCPathEd", "Instrument Star Catalog:", 4, &OptsRec::instrumentCatalogFolder, 255},
        {"FGSCPathEd", "Finder Star Catalog:", 4, &OptsRec::finderCatalogFolder, 255},
        {"SpIndxPathEd", "Stellar Spectra Index:", 4, &OptsRec::spectraIndexFile, 255},
        {"GlxySpecEd", "Galaxy Spectra:", 4, &OptsRec::galaxySpectraFolder, 255},
        {"GlxyPathEd", "Galaxy Images:", 4, &OptsRec::galaxyImagesFolder, 255},
        {"OrbFlNmEd", "Asteroid Orbit File:", 4, &OptsRec::orbitFile, 255},
        {"QnREd", "Quenara:", 5, &OptsRec::hotListFile, 71},
    };
    return fields;
}

// Case-insensitive substring test, so "c:/data/qnra_mpc.dat" gives 1. QNRA_AST is tried first, so
// a name holding both marks gives 0; any other name gives 2.
std::uint8_t OrbitFileKindOf(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.find("QNRA_AST") != std::string::npos) return 0;
    if (upper.find("QNRA_MPC") != std::string::npos) return 1;
    return 2;
}

FileOptionsDialogModel::FileOptionsDialogModel(const OptsRec& rec) {
    // texts[i] belongs to FileOptionFields()[i]; Text and Ok both rely on this.
    for (const auto& f : FileOptionFields()) texts.push_back(rec.*(f.field));
}

// Null for an edit name not in the table; Browse then returns false.
std::string* FileOptionsDialogModel::Text(const std::string& edit) {
    const auto& fields = FileOptionFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (edit == fields[i].edit) return &texts[i];
    return nullptr;
}

void FileOptionsDialogModel::Ok(OptsRec& rec) const {
    const auto& fields = FileOptionFields();
    // Each text is cut to its field's capacity, 71 or 255 characters.
    for (std::size_t i = 0; i < fields.size(); ++i) rec.*(fields[i].field) = texts[i].substr(0, fields[i].capacity);
    // The kind is derived again from the stored name, so it always follows the file last chosen,
    // whether typed or browsed.
    rec.orbitFileKind = OrbitFileKindOf(rec.orbitFile);
}

// True only when the text was replaced. The four catalog and image edits pick a folder, stored
// with a trailing slash; four others pick a file with their own title, filter and default name;
// any other edit name changes nothing.
bool FileOptionsDialogModel::Browse(const std::string& edit, const std::string& programFolder,
                                    platform::FileChooser& chooser, platform::Dialogs& dialogs) {
    std::string* text = Text(edit);
    if (!text) return false;
    const std::string current = *text;
    // Browsing starts in the folder of the current text; an empty text starts in the fallback
    // folder instead.
    auto folderOf = [&](const std::string& fallback) {
        return current.empty() ? fallback : platform::FolderOf(current);
    };
    if (edit == "CGSCPathEd" || edit == "FGSCPathEd" || edit == "GlxyPathEd" || edit == "GlxySpecEd") {
        // An existing text is itself a folder, so it is used as the start after a slash is added
        // rather than cut back to its parent.
        const std::string start = current.empty() ? programFolder : platform::WithTrailingSlash(current);
        auto folder = chooser.chooseFolder("Select Folder", start);
        if (!folder) return false;
        *text = platform::WithTrailingSlash(*folder);
        return true;
    }
    platform::FileChoice choice;
    choice.defaultName = platform::FileNameOf(current);
    if (edit == "SpIndxPathEd") {
        choice.title = "Stellar Spectra Index";
        choice.startFolder = folderOf(programFolder + "JSPECTRA/");
        choice.filter = "Spectra Index Files (*.SPI);;All Files (*)";
        if (current.empty()) choice.defaultName = "JSPEC.SPI";
        choice.defaultExtension = "SPI";
    } else if (edit == "OrbFlNmEd") {
        choice.title = "Asteroid Orbit File";
        choice.startFolder = folderOf(programFolder);
        choice.filter = "Zarn Orbit Files (*.CMO);;All Files (*)";
        if (current.empty()) choice.defaultName = "QNRA_ORB.CMO";
        choice.defaultExtension = "CMO";
    } else if (edit == "SpShtEd") {
        choice.title = "Spreadsheet Program";
        choice.startFolder = folderOf("/");
        choice.filter = "Spreadsheet Program (*.EXE);;All Files (*)";
        if (current.empty()) choice.defaultName = "EXCEL.EXE";
    } else if (edit == "AstPgmEd") {
        choice.title = "Astrometry Program";
        choice.startFolder = folderOf(programFolder);
        choice.filter = "Astrometry Program (ZARN_AST.EXE);;All Files (*)";
        if (current.empty()) choice.defaultName = "ZARN_AST.EXE";
    } else {
        return false;
    }
    auto file = chooser.openFile(choice);
    if (!file) return false;
    // Even after a file was picked, Cancel on this question leaves the index text unchanged.
    if (edit == "SpIndxPathEd") {
        const auto answer = dialogs.ask({"Spectrum template files referenced in the index must be in the same "
                                         "directory as the index file.",
                                         "Spectrum Templates in Same Directory?", platform::Buttons::OKCancel,
                                         Icon::Question});
        if (answer != platform::Answer::OK) return false;
    }
    *text = *file;
    return true;
}

// ---------------------------------------------------------------------------
// Optical Simulation Options

OptionsDialogModel::OptionsDialogModel(const OptsRec& r)
    : slewRate(FixedStr(r.baseSlewRate, 1)),
      horizon(FixedStr(r.siteHorizonLimit * RadToDeg, 1)),
      finderField(FixedStr(r.finderField, 2)),
      instrumentField(FixedStr(r.instrumentField, 1)),
      fieldFactor(WholeText(r.fieldCreationFactor)),
      finderMag(FixedStr(r.finderMagLimit, 1)),
      editMode(r.editMode),
      demoMode(!r.loginRequired),
      limitSlewing(r.limitSlewing && !r.editMode),
      fastSlewing(r.slewSpeed == 4),
      showObjectId(r.showObjectId),
      fastScope(r.fastScopeChange),
      restrictScope(r.restrictScopeAccess),
      sound(r.soundEffects),
      testMode(r.testMode),
      writeLog(r.writeLogFile),
      timeDependent(r.timeDependentData),
      administrator(r.administrator),
      wholeSky(r.wholeSky),
      baseMag(FixedStr(r.baseMagnitude, 1)),
      skyMag(FixedStr(r.photometerSkyMag, 2)),
      baseCount(WholeText(r.photometerBaseCount)),
      photometerTimer(WholeText(r.photometerTimerWait)),
      computeMagnitudes(r.computeMagnitudes),
      includeRI(r.includeRI),
      spectrometerSky(FixedStr(r.spectrometerSkyMag, 2)),
      spectrometerBase(WholeText(r.spectrometerBaseCount)),
      spectrometerTimer(WholeText(r.spectrometerTimerWait)),
      minWavelength(FixedStr(r.defaultMinWavelength, 1)),
      maxWavelength(FixedStr(r.defaultMaxWavelength, 1)),
      allowRangeChange(r.allowUserChange),
      showObjectMag(r.showObjectMag),
      cameraName(r.camera.name.substr(0, 40)),
      pixelWidth(FixedStr(r.camera.pixelWidth, 1)),
      pixelHeight(FixedStr(r.camera.pixelHeight, 1)),
      imageWidth(WholeText(r.camera.imageWidth)),
      imageHeight(WholeText(r.camera.imageHeight)),
      readNoise(FixedStr(r.camera.readNoise, 1)),
      darkNoise(FixedStr(r.camera.darkNoise, 1)),
      bias(WholeText(r.camera.bias)),
      cameraMag(FixedStr(r.camera.baseMagnitude, 1)),
      cameraCount(WholeText(r.camera.baseCount)),
      cameraTime(WholeText(r.camera.baseExposure)),
      wellDepth(WholeText(r.camera.wellDepth)),
      adDepth(WholeText(r.camera.adDepth)),
      cooling(r.camera.cooling == 1 ? 1 : 0),
      positionNoise(r.camera.positionNoise),
      labTable(r.labTable),
      password(UnscramblePassword(r.password)),
      currentPassword_(UnscramblePassword(r.password)) {}

// Turning edit mode on clears limit slewing; turning it off does not bring limit slewing back.
void OptionsDialogModel::SetEditMode(bool on) {
    editMode = on;
    if (on) limitSlewing = false;
}

// An unreadable depth is stepped from 16: "abc" goes up to 16 and down to 14.
void OptionsDialogModel::StepAdDepth(bool up) {
    const auto current = Integer(adDepth);
    adDepth = WholeText(NextAdDepth(current ? static_cast<int>(*current) : 16, up));
}

// Every text is parsed first, and any failure returns false with the non-numeric message before
// anything is changed. Range problems are reported as a single message. The finder and instrument
// fields and the magnitudes are not range-checked here, and the field factor is only clamped.
// After rec has been assigned, the password is dealt with separately, so an unconfirmed password
// does not undo the other changes.
bool OptionsDialogModel::Ok(OptsRec& rec, platform::Dialogs& dialogs, const ConfirmPassword& confirm) const {
    const auto slew = Real(slewRate), horz = Real(horizon), fndrFld = Real(finderField), instFld = Real(instrumentField),
               fndrMag = Real(finderMag), bMag = Real(baseMag), sMag = Real(skyMag), spSky = Real(spectrometerSky),
               minL = Real(minWavelength), maxL = Real(maxWavelength), pxW = Real(pixelWidth), pxH = Real(pixelHeight),
               rdN = Real(readNoise), dkN = Real(darkNoise), cMag = Real(cameraMag);
    const auto factor = Rounded(fieldFactor), bCount = Rounded(baseCount), phoWait = Rounded(photometerTimer),
               spBase = Rounded(spectrometerBase), spWait = Rounded(spectrometerTimer), width = Rounded(imageWidth),
               height = Rounded(imageHeight), biasV = Rounded(bias), cCount = Rounded(cameraCount),
               cTime = Rounded(cameraTime);
    const auto well = Integer(wellDepth), ad = Integer(adDepth);
    if (!slew || !horz || !fndrFld || !instFld || !fndrMag || !bMag || !sMag || !spSky || !minL || !maxL || !pxW ||
        !pxH || !rdN || !dkN || !cMag || !factor || !bCount || !phoWait || !spBase || !spWait || !width || !height ||
        !biasV || !cCount || !cTime || !well || !ad)
        return NonNumeric(dialogs);

    using R = OptionRanges;
    RangeCheck check;
    check.real("The base slew rate", *slew, R::MinSlewRate, R::MaxSlewRate, " arc seconds");
    // The limit is strict: ±90 is refused because it leaves no sky to point at.
    check.require(std::fabs(*horz) < 90, "The horizon limit must lie between -90 and +90 degrees.");
    check.whole("The photometer base count", *bCount, 1, std::numeric_limits<std::int32_t>::max(), "");
    check.whole("The photometer timer wait", *phoWait, R::MinTimerWait, R::MaxTimerWait, " ms");
    check.whole("The spectrometer base count", *spBase, 1, std::numeric_limits<std::int32_t>::max(), "");
    check.whole("The spectrometer timer wait", *spWait, R::MinTimerWait, R::MaxTimerWait, " ms");
    // The wavelengths are checked as a pair, so 4700 to 3700 is refused even though each value is
    // positive.
    check.require(*minL > 0 && *minL < *maxL,
                  "The minimum wavelength must be above 0 and below the maximum wavelength.");
    check.real("The pixel width", *pxW, R::MinPixelSize, R::MaxPixelSize, " microns");
    check.real("The pixel height", *pxH, R::MinPixelSize, R::MaxPixelSize, " microns");
    check.whole("The image width", *width, R::MinImageSize, R::MaxImageSize, " pixels");
    check.whole("The image height", *height, R::MinImageSize, R::MaxImageSize, " pixels");
    check.atLeastZero("The read noise", *rdN, " electrons");
    check.atLeastZero("The dark noise", *dkN, " electrons");
    check.whole("The bias", *biasV, 0, std::numeric_limits<std::int32_t>::max(), " electrons");
    check.whole("The CCD base count", *cCount, 1, std::numeric_limits<std::int32_t>::max(), "");
    check.whole("The CCD base exposure", *cTime, 1, std::numeric_limits<std::int32_t>::max(), " seconds");
    check.whole("The well depth", *well, R::MinWellDepth, R::MaxWellDepth, " electrons");
    // Only the listed depths pass, so a typed 10 is refused even though stepping would move it to
    // 12.
    check.require(std::find(std::begin(AdDepths), std::end(AdDepths), *ad) != std::end(AdDepths),
                  "The AD depth must be 8, 12, 14 or 16 bits.");
    if (!check.Report(dialogs)) return false;

    // Starting from a copy of rec keeps everything the dialog does not show, such as folders,
    // telescopes and site, as it was.
    OptsRec next = rec;
    next.editMode = editMode;
    next.loginRequired = !demoMode;
    // Limit slewing is forced off in edit mode here as well, matching SetEditMode.
    next.limitSlewing = limitSlewing && !editMode;
    next.showObjectId = showObjectId;
    next.fastScopeChange = fastScope;
    next.restrictScopeAccess = restrictScope;
    next.soundEffects = sound;
    next.testMode = testMode;
    next.writeLogFile = writeLog;
    next.timeDependentData = timeDependent;
    next.administrator = administrator;
    next.wholeSky = wholeSky;
    next.computeMagnitudes = computeMagnitudes;
    next.includeRI = includeRI;
    next.allowUserChange = allowRangeChange;
    next.showObjectMag = showObjectMag;
    next.slewSpeed = fastSlewing ? 4 : 3;

    next.baseSlewRate = static_cast<Single>(*slew);
    next.siteHorizonLimit = *horz * DegToRad;
    next.finderField = static_cast<Single>(*fndrFld);
    next.instrumentField = static_cast<Single>(*instFld);
    // A factor below 2 is raised to 2: "1" and "0" both store 2.
    next.fieldCreationFactor = static_cast<std::int32_t>(std::max<std::int64_t>(*factor, 2));
    next.finderMagLimit = static_cast<Single>(*fndrMag);
    next.baseMagnitude = static_cast<Single>(*bMag);
    next.photometerSkyMag = static_cast<Single>(*sMag);
    next.photometerBaseCount = static_cast<std::int32_t>(*bCount);
    next.photometerTimerWait = static_cast<std::int32_t>(*phoWait);
    next.spectrometerSkyMag = static_cast<Single>(*spSky);
    next.spectrometerBaseCount = static_cast<std::int32_t>(*spBase);
    next.spectrometerTimerWait = static_cast<std::int32_t>(*spWait);
    next.defaultMinWavelength = static_cast<Single>(*minL);
    next.defaultMaxWavelength = static_cast<Single>(*maxL);

    CameraBlock& c = next.camera;
    c.name = cameraName.substr(0, 40);
    c.pixelWidth = static_cast<Single>(*pxW);
    c.pixelHeight = static_cast<Single>(*pxH);
    c.imageWidth = static_cast<std::int32_t>(*width);
    c.imageHeight = static_cast<std::int32_t>(*height);
    c.readNoise = static_cast<Single>(*rdN);
    c.darkNoise = static_cast<Single>(*dkN);
    c.bias = static_cast<std::int32_t>(*biasV);
    c.baseMagnitude = static_cast<Single>(*cMag);
    c.baseCount = static_cast<std::int32_t>(*cCount);
    c.baseExposure = static_cast<std::int32_t>(*cTime);
    c.wellDepth = static_cast<std::int32_t>(*well);
    c.adDepth = static_cast<std::int32_t>(*ad);
    // Only 1 is kept as 1; every other value is stored as 0.
    c.cooling = static_cast<std::uint8_t>(cooling == 1 ? 1 : 0);
    c.positionNoise = positionNoise;

    next.labTable = labTable.substr(0, 4);
    rec = next;

    // Only 16 characters are kept, the size of ScrambledPassword's byte array. A new password is
    // stored only when confirm exists and returns the same text; an empty confirm counts as
    // declined. The record is saved only later, as the message says.
    const std::string wanted = password.substr(0, 16);
    if (wanted != currentPassword_) {
        const auto again = confirm ? confirm() : std::nullopt;
        if (again && *again == wanted) {
            rec.password = ScramblePassword(wanted);
            dialogs.show("Password Change is Confirmed.\r\n\r\nYou Must Save " + rec.fileName +
                             " To Complete the Change.",
                         "Password Confirmed", Icon::Information);
        } else {
            dialogs.show("Password Change Not Confirmed!\r\n\r\nCurrent Password Will Be Retained.",
                         "Password Not Changed!", Icon::Warning);
        }
    }
    // True even when the password change was declined, since every other change is already in rec.
    return true;
}

}  // namespace qnr::app
