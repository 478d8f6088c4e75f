/*
 * Implements the measuring tool's engine and the comparison-line table it draws. SpectrumEngine
 * owns the loaded spectrum, the catalog list and one TSpectLines. Loading a spectrum rebuilds the
 * view and zeroes Z through SetUpView. Loading a catalog adds its lines in rest-wavelength order
 * and enables the Z controls. Z is always slider × factor × zUnit plus an offset, and every change
 * to Z is pushed to the lines through ApplyZ. Record stores Z in the results entry and journals it
 * only after the dialog's OK.
 */
#include "spectroscopy/SpecMeas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "astro/StringUt.h"
#include "help/TextLists.h"
#include "photometry/ObsResult.h"
#include "spectroscopy/SpClass.h"

namespace qnr::spectroscopy {

using platform::Icon;

namespace {

// Field lengths the list entries are cut to, matching the limits given on the header's fields.
constexpr std::size_t CatalogNameChars = 60;
constexpr std::size_t CatalogFileChars = 71;
constexpr std::size_t LineIdChars = 20;
// Search radius in Angstroms that Nearest uses when its caller passes a tolerance of 0.
constexpr Extended DefaultTolerance = 100;

}  // namespace

std::vector<ZCatalogEntry> ParseZCatalogList(const std::vector<std::string>& lines) {
    std::vector<ZCatalogEntry> out;
    for (std::string line : lines) {
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        ZCatalogEntry e;
        e.name = NextQuotedField(line, ',').substr(0, CatalogNameChars);
        e.file = NextQuotedField(line, ' ').substr(0, CatalogFileChars);
        // An entry missing either its name or its file is dropped rather than kept half-filled.
        if (!e.name.empty() && !e.file.empty()) out.push_back(e);
    }
    return out;
}

int TSpectLines::Load(platform::FileSystem& files, const std::string& programFolder, const ZCatalogEntry& entry) {
    // The file is found relative to the program folder, and the read is capped at 1 MiB.
    const platform::ReadResult r = files.readFile(files.resolve(programFolder + entry.file), 1 << 20);
    // Returns the nonzero I/O code without touching the table.
    if (r.code != 0) return r.code;
    for (std::string line : help::SplitTextLines(r.bytes)) {
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const auto w = NextRealField(line, ',');
        // Passed over like a line without a number: a wavelength that is not finite would not sort.
        if (!w || !std::isfinite(static_cast<double>(*w))) continue;
        ComparisonLine c;
        c.rest = c.shifted = static_cast<double>(*w);
        c.id = NextQuotedField(line, ' ').substr(0, LineIdChars);
        c.source = entry.name;
        // In rest-wavelength order; equal wavelengths keep their arrival order.
        const auto at = std::upper_bound(lines_.begin(), lines_.end(), c.rest,
                                         [](double v, const ComparisonLine& l) { return v < l.rest; });
        lines_.insert(at, c);
    }
    // New lines arrive with shifted equal to rest, so a Z that is already set is applied to the
    // whole table again.
    if (z_ != 0) ApplyZ(z_);
    return 0;
}

void TSpectLines::ApplyZ(Extended z) {
    z_ = z;
    // For example, z = 0.01 moves a 4000 A rest line to 4040 A.
    for (ComparisonLine& l : lines_) l.shifted = static_cast<double>((1 + z) * l.rest);
}

int TSpectLines::Nearest(Extended w, Extended tolerance, Extended* distance) const {
    // The search starts at the tolerance itself, so only lines strictly closer than it can match.
    // The strict < keeps the first of equally near lines: for lines at 4040 and 4060 and w = 4050,
    // the result is the one at 4040.
    Extended best = tolerance == 0 ? DefaultTolerance : tolerance;
    int found = -1;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Extended d = std::fabs(lines_[i].shifted - w);
        if (d < best) {
            best = d;
            found = static_cast<int>(i);
        }
    }
    // When no line matches, the distance reported is the tolerance.
    if (distance) *distance = best;
    return found;
}

void TSpectLines::Clear() {
    lines_.clear();
    z_ = 0;
}

ZText ZDisplayText(Extended z) {
    const std::string s = SciStr(z, 4);
    const auto e = s.find_first_of("Ee");
    // Without an exponent in the text, the value is shown fixed with 3 decimals and exponent "0".
    if (e == std::string::npos) return {FixedStr(z, 3), "0"};
    const Extended mantissa = std::strtold(s.substr(0, e).c_str(), nullptr);
    const long exponent = std::strtol(s.substr(e + 1).c_str(), nullptr, 10);
    // A zero mantissa is shown as zero with exponent "0", whatever exponent the text carried.
    if (mantissa == 0) return {FixedStr(0, 3), "0"};
    return {FixedStr(mantissa, 3), std::to_string(exponent)};
}

SpectrumEngine::SpectrumEngine(platform::Services& services, const app::OptsRec& opts, MeasureLinks links)
    : services_(services), opts_(opts), links_(std::move(links)) {}

void SpectrumEngine::Show() {
    if (links_.logComponent) links_.logComponent("Measuring Spectra");
    // The view is set up only on the first Show, so reopening keeps the current zoom and Z.
    if (!shown_) SetUpView();
    shown_ = true;
}

void SpectrumEngine::SetUpView() {
    const Extended L = spectrum_ ? spectrum_->start() : static_cast<Extended>(opts_.currentMinWavelength);
    const Extended U = spectrum_ ? spectrum_->end() : static_cast<Extended>(opts_.currentMaxWavelength);
    // The axis runs from L rounded down to a whole hundred, up to the first hundred at or past U.
    // For L = 3712 and U = 6985 this gives 3700 to 7000, a span of 3300, 5.5 A per column and 33
    // intervals.
    const Extended L0 = std::trunc(L / 100) * 100;
    Extended H = L0;
    while (H < U) H += 100;
    // A spectrum ending at or before L0 still gets a 100 A axis, so the step is never zero.
    if (H <= L0) H = L0 + 100;
    const Extended span = H - L0;
    step_ = span / PlotColumns;
    // zUnit is the Z that moves a line at the view's low end by one column. A low end of 0 or
    // below gives 0, and the slider then leaves Z unchanged.
    zUnit_ = L > 0 ? step_ / L : 0;
    e_ = static_cast<int>(std::nearbyint(span / 100));
    fullLow_ = viewLow_ = L;
    fullHigh_ = viewHigh_ = H;
    readouts_ = false;
    z_ = 0;
    zOffset_ = 0;
    slider_ = 0;
    factor_ = 1;
    lines_.ApplyZ(0);
}

void SpectrumEngine::SetView(Extended low, Extended high) {
    // This rejects empty or reversed ranges, and NaN limits as well.
    if (!(high > low)) return;
    readouts_ = false;
    viewLow_ = low;
    viewHigh_ = high;
    const Extended span = high - low;
    step_ = span / PlotColumns;
    zUnit_ = low > 0 ? step_ / low : 0;
    e_ = static_cast<int>(std::nearbyint(span / 100));
}

void SpectrumEngine::Zoom(Extended low, Extended high) {
    // The slider's share is folded into the offset first, because SetView changes zUnit and would
    // otherwise change Z.
    ResetSlider();
    SetView(low, high);
}

bool SpectrumEngine::PanLeft() {
    if (!leftEnabled()) return false;
    SetView(viewLow_ - 100, viewHigh_ - 100);
    return true;
}

bool SpectrumEngine::PanRight() {
    if (!rightEnabled()) return false;
    SetView(viewLow_ + 100, viewHigh_ + 100);
    return true;
}

int SpectrumEngine::ColumnOf(Extended w) const {
    // The column is rounded to the nearest whole column and offset by the plot's left edge.
    return static_cast<int>(std::nearbyint((w - viewLow_) / step_)) + PlotLeft;
}

bool SpectrumEngine::LoadSavedSpectrum() {
    const auto path = ChooseSavedSpectrum(services_, links_.userFolder ? links_.userFolder() : opts_.dataFolder);
    if (!path) return false;
    return LoadSpectrum(*path);
}

bool SpectrumEngine::LoadSpectrum(const std::string& path) {
    // The old spectrum is dropped first, so a failed read leaves the tool with no spectrum.
    spectrum_.reset();
    readouts_ = false;
    SpectrumTable t = ReadCsp(*services_.files, path);
    if (!t.ok) {
        // A failed read that reports I/O result 0 is shown as IoInvalidSpectrum.
        services_.dialogs->show("Cannot Access Spectrum File.\r\nFile Name: " + path + "\r\nIOResult = " +
                                    std::to_string(t.ioResult != 0 ? t.ioResult : IoInvalidSpectrum) +
                                    "\r\n\r\nYou Will Not Be Able to Measure This Spectrum.",
                                "File Error", Icon::Error);
        return false;
    }
    spectrum_ = std::move(t);
    label_ = SavedSpectrumLabel(path);
    spectrumPath_ = path;
    timeValue_ = FileTimeValue(*services_.files, path);
    SetUpView();
    return true;
}

bool SpectrumEngine::LoadCatalogList() {
    // Later calls answer from the first read. After a failed read they return false without
    // reading or warning again.
    if (listRead_) return !catalogs_.empty();
    listRead_ = true;
    const std::string path = opts_.programFolder + opts_.zLinesCatalogList;
    const platform::ReadResult r = services_.files->readFile(services_.files->resolve(path), 1 << 20);
    if (r.code != 0) {
        services_.dialogs->show("Unable to Open Z Lines Catalog List File.\r\n\r\nFile Name: " + path + "\r\n" +
                                    IOErrorText(r.code),
                                "File Error!", Icon::Error);
        return false;
    }
    catalogs_ = ParseZCatalogList(help::SplitTextLines(r.bytes));
    return true;
}

bool SpectrumEngine::CanSelect(int row) {
    if (row < 0 || row >= static_cast<int>(catalogs_.size())) {
        services_.dialogs->show("Please Select an Item from the List.\r\n\r\n(Select \"Exit\" to Cancel.)",
                                "No Selection!", Icon::Information);
        return false;
    }
    if (catalogs_[static_cast<std::size_t>(row)].loaded) {
        services_.dialogs->show("Selected Lines are Already Loaded.", "Item Already Selected", Icon::Information);
        return false;
    }
    return true;
}

bool SpectrumEngine::LoadCatalog(int row) {
    if (row < 0 || row >= static_cast<int>(catalogs_.size())) return false;
    ZCatalogEntry& entry = catalogs_[static_cast<std::size_t>(row)];
    const int code = lines_.Load(*services_.files, opts_.programFolder, entry);
    if (code != 0) {
        // Not marked loaded, so the student can select it again.
        services_.dialogs->show("Unable to Open Spectrum Lines List!\r\n\r\nFile Name: " + opts_.programFolder +
                                    entry.file + "\r\n" + IOErrorText(code),
                                "File Error!", Icon::Error);
        return false;
    }
    // Marking the entry loaded makes CanSelect refuse it and ZCatalogRow append " * " to its row.
    entry.loaded = true;
    zControls_ = true;
    return true;
}

void SpectrumEngine::UpdateZ() {
    // For example, slider 20, factor 10 and zUnit 0.0015 give Z = 0.3 plus the offset.
    z_ = slider_ * factor_ * zUnit_ + zOffset_;
    lines_.ApplyZ(z_);
}

void SpectrumEngine::SetSlider(int position) {
    slider_ = std::clamp(position, -100, 100);
    UpdateZ();
}

void SpectrumEngine::ResetSlider() {
    // Z keeps its value while the slider goes back to 0, so UpdateZ is not needed here.
    zOffset_ = slider_ * factor_ * zUnit_ + zOffset_;
    slider_ = 0;
}

void SpectrumEngine::SetCoarse(bool coarse) {
    ResetSlider();
    // The factor scales every later slider step, so it changes only after the current slider value
    // has been folded into the offset.
    factor_ = coarse ? 10 : 1;
}

void SpectrumEngine::Clear() {
    zControls_ = false;
    factor_ = 1;
    slider_ = 0;
    zOffset_ = 0;
    // Z goes back to 0 with the lines, so nothing stale is recorded.
    z_ = 0;
    lines_.Clear();
    // Every catalog can be selected again once the table is emptied.
    for (ZCatalogEntry& e : catalogs_) e.loaded = false;
}

void SpectrumEngine::SetCursor(int x, int y) {
    cursorX_ = x;
    cursorY_ = y;
    readouts_ = true;
}

void SpectrumEngine::KeyMove(int dx, int dy) {
    // (0, 0) means no cursor, so the first key press only places the cursor and does not move it.
    if (cursorX_ == 0 && cursorY_ == 0) {
        SetCursor(PlotLeft, PlotBottom);
        return;
    }
    SetCursor(std::clamp(cursorX_ + dx, PlotLeft, PlotRight), std::clamp(cursorY_ + dy, PlotTop, PlotBottom));
}

bool SpectrumEngine::Record(const ResultsLinks& results) {
    if (!spectrum_ || !results.record) return false;
    // On Cancel nothing is journalled and no message is shown. On OK, Z is stored in the entry as
    // a Single.
    if (!results.record(label_, timeValue_, [this](photometry::ObsResult& entry) { entry.z = static_cast<Single>(z_); }))
        return false;
    JournalToolResult(results, journal::kind::Redshift, "Measuring Spectra", spectrumPath_);
    services_.dialogs->show("Z Measurement added to results list.  View/Print/Save list under \"Tools\" -> \"Results "
                            "Editors\" -> \"Observational Results\" on main Window.",
                            "Z Measurement Saved", Icon::Information);
    return true;
}

}  // namespace qnr::spectroscopy
