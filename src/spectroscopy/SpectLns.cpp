/*
 * Parses the spectral line list into wavelength, name and help-file records, finds the record
 * nearest a wavelength, and cuts one topic's rows out of a help file. The second half measures a
 * line's equivalent width on the classification display. A measurement runs Start, then
 * MarkShoulder for each right-button mark, then Ok or Cancel. Ok fetches the marked panel's
 * spectrum through PanelSpectrum and integrates it with IntegrateEquivalentWidth, leaving result_
 * for EwResultRows. Each mark keeps its wavelength and its intensity on the stored scale, so Place
 * can redraw it after a zoom or pan.
 */
#include "spectroscopy/SpectLns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "astro/Random.h"
#include "astro/StringUt.h"
#include "help/TextLists.h"

namespace qnr::spectroscopy {

using platform::Icon;

namespace {

// Truncation lengths for the name and help-file fields, matching the record's limits.
constexpr std::size_t LineNameChars = 35;
constexpr std::size_t HelpFileChars = 12;
// Starting distance for NearestLine: only a line strictly closer than this can be selected.
constexpr Extended NearestStart = 1000;

// Lowercases byte by byte; the cast to unsigned char keeps negative char values out of
// std::tolower.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A heading starts and ends with '*'; a lone "*" counts, since its front and back are the same
// character.
bool IsHeading(const std::string& line) { return line.size() >= 1 && line.front() == '*' && line.back() == '*'; }

}  // namespace

// Whitespace-only lines are skipped. Otherwise the wavelength and the two quoted fields are read
// in order from a copy of each line, and the name and help file are cut to their field limits.
std::vector<SpectralLineRecord> ParseSpectralLines(const std::vector<std::string>& lines) {
    std::vector<SpectralLineRecord> out;
    for (std::string line : lines) {
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const auto w = NextRealField(line, ' ');
        // A line without a wavelength, or with one no spectrum holds (not a finite single), is passed over.
        if (!w || !(std::fabs(*w) <= std::numeric_limits<Single>::max())) continue;
        SpectralLineRecord r;
        // The range check above keeps this narrowing cast within Single.
        r.wavelength = static_cast<Single>(*w);
        r.name = NextQuotedField(line, ' ').substr(0, LineNameChars);
        r.helpFile = NextQuotedField(line, ' ').substr(0, HelpFileChars);
        out.push_back(r);
    }
    return out;
}

// One list-box row: the wavelength with two decimals, three spaces, then the name.
std::string SpectralLineRow(const SpectralLineRecord& record) {
    return FixedStr(record.wavelength, 2) + "   " + record.name;
}

SpectralLineTable::SpectralLineTable(platform::Services& services, const app::OptsRec& opts)
    : services_(services), opts_(opts) {}

// The path is the program folder joined to the option's list name. A cached table is reused only
// when the path matches and it holds records, so an empty list is read again on every call.
bool SpectralLineTable::Load() {
    const std::string path = opts_.programFolder + opts_.spectralLineList;
    if (path == file_ && !records_.empty()) return true;
    const platform::ReadResult r = services_.files->readFile(services_.files->resolve(path), 1 << 20);
    if (r.code != 0) {
        services_.dialogs->show("Unable to open Spectral Line List File.\r\n\r\nFile Name: " + path + "\r\n\r\n" +
                                    IOErrorText(r.code),
                                "File Error!", Icon::Error);
        // Clearing file_ makes the next Load retry the read. records_ keeps whatever an earlier
        // load left in it.
        file_.clear();
        return false;
    }
    records_ = ParseSpectralLines(help::SplitTextLines(r.bytes));
    file_ = path;
    // New records invalidate any row index, so the selection is dropped.
    selected_ = -1;
    return true;
}

// Linear scan for the smallest distance. The strict < keeps the first of equally close lines and
// excludes a distance of exactly NearestStart. Example: records 4861.3 and 6562.8 with a query of
// 5000 give distances 138.7 and 1562.8, so row 0 is selected. selected_ is reset first, so a miss
// leaves -1.
int SpectralLineTable::NearestLine(Extended wavelength) {
    Extended best = NearestStart;
    selected_ = -1;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const Extended d = std::fabs(static_cast<Extended>(records_[i].wavelength) - wavelength);
        if (d < best) {
            best = d;
            selected_ = static_cast<int>(i);
        }
    }
    return selected_;
}

// An out-of-range row, including the -1 that NearestLine returns on a miss, yields an empty path.
std::string SpectralLineTable::HelpPath(int row) const {
    if (row < 0 || row >= static_cast<int>(records_.size())) return {};
    return opts_.programFolder + records_[static_cast<std::size_t>(row)].helpFile;
}

std::optional<std::vector<std::string>> SpectralLineHelpRows(const std::vector<std::string>& fileLines,
                                                             const std::string& topicIn) {
    // Leading spaces are dropped. When the topic is all spaces, npos is clamped to the size, which
    // gives an empty topic.
    const std::string topic = topicIn.substr(std::min(topicIn.size(), topicIn.find_first_not_of(' ')));
    std::vector<std::string> rows{" * " + topic + " *"};
    std::size_t first = 0;
    if (!fileLines.empty() && !fileLines[0].empty() && fileLines[0][0] == '*') {
        const std::string key = Lower(topic);
        std::size_t i = 0;
        for (; i < fileLines.size(); ++i) {
            const std::string l = Lower(fileLines[i]);
            if (std::find(l.begin(), l.end(), '*') != l.end() && l.find(key) != std::string::npos) break;
        }
        if (i == fileLines.size()) return std::nullopt;
        first = i + 1;
    }
    rows.push_back(" ");
    for (std::size_t i = first; i < fileLines.size(); ++i) {
        // The body ends at the next line that both starts and ends with '*', or at the end of the
        // file.
        if (!fileLines[i].empty() && IsHeading(fileLines[i])) break;
        rows.push_back("  " + fileLines[i] + "  ");
    }
    rows.push_back(" ");
    return rows;
}

// The rows are preset to the title alone, so both failure returns give a title-only help with ok
// false. The topic is trimmed the same way as in SpectralLineHelpRows, so the title matches there.
LineHelp LoadSpectralLineHelp(platform::Services& services, const std::string& path, const std::string& topic) {
    LineHelp help;
    const std::string trimmed = topic.substr(std::min(topic.size(), topic.find_first_not_of(' ')));
    help.rows = {" * " + trimmed + " *"};
    const platform::ReadResult r = services.files->readFile(services.files->resolve(path), 1 << 20);
    if (r.code != 0) {
        services.dialogs->show("Unable to open Spectral Line Help File.\r\n\r\nFile Name: " + path + "\r\n\r\n" +
                                   IOErrorText(r.code),
                               "Sp Line Help not Available!", Icon::Error);
        return help;
    }
    auto rows = SpectralLineHelpRows(help::SplitTextLines(r.bytes), trimmed);
    if (!rows) {
        services.dialogs->show("Help Topic: " + trimmed + "\r\n\r\nHelp on this topic is not available at this time.",
                               "Topic Not Found", Icon::Information);
        return help;
    }
    help.rows = std::move(*rows);
    help.ok = true;
    return help;
}

// ---- Equivalent width.

EwIntegral IntegrateEquivalentWidth(const SpectrumTable& spectrum, Extended wL, Extended IL, Extended wR, Extended IR) {
    // Invalid input returns this default: zero width, not converged, zero stages.
    EwIntegral out;
    // The negated comparisons also reject NaN intensities or wavelengths.
    if (!(IL > 0) || !(IR > 0) || !(wR > wL)) return out;
    auto g = [&](Extended w) -> Extended {
        const auto f = spectrum.Value(w);
        if (!f) return RandomReal();
        // The continuum line: at w = wL it gives IL, and at w = wR it gives IR.
        const Extended c = IL + (w - wL) * (IR - IL) / (wR - wL);
        return 1 - *f / c;
    };
    const Extended span = wR - wL;
    // Stage 1 is the trapezoid over a single interval.
    Extended t = span * (g(wL) + g(wR)) / 2;
    // The huge sentinels make the first Simpson value meaningless. EwMinStages keeps early stages
    // from testing convergence anyway.
    Extended tPrev = -1.0e30L, sPrev = -1.0e30L, s = 0;
    long n = 1;
    // Each later stage adds the midpoints of the current n intervals and then doubles n. Stage 2
    // evaluates 1 midpoint, stage 3 evaluates 2, and stage k works with 2^(k-1) intervals, so
    // stage 20 uses 524288.
    for (int k = 1; k <= EwMaxStages; ++k) {
        if (k > 1) {
            Extended sum = 0;
            const Extended h = span / static_cast<Extended>(n);
            for (long i = 0; i < n; ++i) sum += g(wL + (static_cast<Extended>(i) + 0.5L) * h);
            t = (t + span * sum / static_cast<Extended>(n)) / 2;
            n *= 2;
        }
        // Richardson step from two successive trapezoid sums to the Simpson estimate.
        s = (4 * t - tPrev) / 3;
        out.stages = k;
        // A zero integral never passes the relative test; equal estimates
        // count as converged.
        if (k >= EwMinStages && (std::fabs(s - sPrev) < EwTolerance * std::fabs(sPrev) || s == sPrev)) {
            out.converged = true;
            out.error = std::fabs(s - sPrev);
            out.width = s;
            return out;
        }
        // If no stage converges, error holds the last change between estimates and width holds the
        // last estimate.
        out.error = std::fabs(s - sPrev);
        sPrev = s;
        tPrev = t;
    }
    out.width = s;
    return out;
}

// Wavelengths are shown with two decimals, and intensities and the width with four.
std::vector<std::string> EwResultRows(const EwResult& r) {
    return {"(Units are Angstroms.  Intensities are the spectrum's stored values)",
            "",
            "Spectrum Name: " + r.name,
            "",
            "Left Shoulder:  " + FixedStr(r.leftWavelength, 2) + "  Intensity: " + FixedStr(r.leftIntensity, 4),
            "Line Center:    " + FixedStr(r.centreWavelength, 2) + "  Intensity: " + FixedStr(r.centreIntensity, 4),
            "Right Shoulder: " + FixedStr(r.rightWavelength, 2) + "  Intensity: " + FixedStr(r.rightIntensity, 4),
            "",
            "Line Equivalent Width: " + FixedStr(r.width, 4) + " Angstroms"};
}

const char* EqWidthMeasure::InstructionText() {
    return "Use the LEFT mouse button to mark the line center, then use the RIGHT mouse button to mark the continuum "
           "level on the left and right \"shoulders\" of the line.  You may Zoom/Pan for better line visibility."
           "\r\n\r\nPress \"OK\" when ready.";
}

// Refuses only when there is neither an unknown nor any standard. Old marks are cleared. The pick
// count is recorded so that Ok can tell whether a line was chosen from the table in the meantime.
bool EqWidthMeasure::Start() {
    if (!tool_.haveUnknown() && tool_.standards().empty()) {
        services_.dialogs->show("There is no loaded unknown or standard spectrum to measure!", "No Spectrum Loaded!",
                                Icon::Error);
        return false;
    }
    left_ = right_ = {};
    // The trace, and without the difference, so the measured spectrum is the one shown.
    tool_.SetMode(DisplayMode::Trace);
    if (tool_.difference()) tool_.ToggleDifference();
    tool_.SetLineWavelength(tool_.cursorWavelength());
    picksAtStart_ = tool_.linePicks();
    measuring_ = true;
    return true;
}

// The centre panel maps to the unknown. The top panel shows the selected standard, and the bottom
// panel shows the one after it. Example: with 3 standards and selection 2, i becomes 1, so the top
// panel uses index 1 and the bottom uses index 2. Null returns other than the range case keep the
// preset reason.
const SpectrumTable* EqWidthMeasure::PanelSpectrum(int baseline, std::string& name, std::string& reason) const {
    reason = "No Spectrum In Box!";
    if (baseline == CentreBaseline) {
        name = tool_.unknownLabel();
        return tool_.unknown();
    }
    if (tool_.standards().empty()) return nullptr;
    const int count = static_cast<int>(tool_.standards().size());
    int i = tool_.selected();
    if (i == count - 1) --i;
    // The bottom panel shows the next standard, which must exist too.
    const int index = baseline == TopBaseline ? i : i + 1;
    if (i < 0 || index >= count) {
        reason = "Index is Out Of Range.";
        return nullptr;
    }
    const StandardSpectrum& s = tool_.standards()[static_cast<std::size_t>(index)];
    if (!s.readable()) return nullptr;
    name = s.name;
    return &s.table;
}

bool EqWidthMeasure::MarkShoulder(int x, int y) {
    // A cursor at (0, 0) means the line centre has not been marked yet.
    const int cc = tool_.cursorColumn(), cr = tool_.cursorRow();
    if (cc == 0 && cr == 0) {
        services_.dialogs->show("Please locate the line center for equivalent width measurement using the LEFT mouse "
                                "button.  Then use the RIGHT mouse button to locate the \"shoulders\".",
                                "No Line Identified!", Icon::Error);
        return false;
    }
    // The cursor row picks the panel: rows past CentreBaseline are the bottom panel, rows at or
    // before TopBaseline are the top panel, and the rest are the centre panel.
    const int b = cr > CentreBaseline ? BottomBaseline : cr <= TopBaseline ? TopBaseline : CentreBaseline;
    // Order by wavelength, so the marks compare alike in every view.
    const Extended centre = tool_.cursorWavelength();
    const Extended w = x * tool_.step() + tool_.start();
    const bool samePanel = b == baseline_;
    const bool leftSet = samePanel && left_.set(), rightSet = samePanel && right_.set();
    // A mark must lie within 125 rows on the baseline's side and inside the display width.
    const bool inPanel = y >= b - 125 && y <= b && x >= 0 && x <= DisplayWidth;
    // Earlier marks on the same panel must still lie on their own side of the current centre.
    // Otherwise the mark is refused.
    const bool keepsOrder = (!rightSet || right_.wavelength > centre) && (!leftSet || left_.wavelength < centre);
    if (!inPanel || !keepsOrder) {
        services_.dialogs->show("Line \"shoulders\" must be measured on the same spectrum as the line center!",
                                "Invalid Shoulder Position!", Icon::Error);
        return false;
    }
    // A mark on another spectrum than the last one starts the pair anew.
    if (!samePanel) left_ = right_ = {};
    baseline_ = b;
    std::string name, reason;
    const SpectrumTable* spectrum = PanelSpectrum(b, name, reason);
    const Extended largest = spectrum ? SampleView(*spectrum, tool_.start(), tool_.step()).largest : 0;
    ShoulderMark m;
    m.isSet = true;
    m.wavelength = w;
    // The trace's scale (largest in view = 1) taken back to the stored one now,
    // while the view is the one the student marked in.
    m.intensity = (b - y) / 100.0L * largest;
    // With no spectrum there, the view counts as having data, so Ok later explains a zero
    // continuum instead of an empty view.
    m.viewHadData = !spectrum || largest > 0;
    (w < centre ? left_ : right_) = m;
    return true;
}

// The inverse of MarkShoulder for the current view. Example: intensity 1.0 with a view largest of
// 2.0 gives v = 0.5, which is drawn 50 rows from the baseline. A view with no data draws the mark
// on the baseline.
MarkPoint EqWidthMeasure::Place(const ShoulderMark& mark) const {
    std::string name, reason;
    const SpectrumTable* spectrum = PanelSpectrum(baseline_, name, reason);
    const Extended largest = spectrum ? SampleView(*spectrum, tool_.start(), tool_.step()).largest : 0;
    MarkPoint p;
    p.column = static_cast<int>(std::nearbyint((mark.wavelength - tool_.start()) / tool_.step()));
    const Extended v = largest > 0 ? mark.intensity / largest : 0;
    // Far above the panel is drawn at its top; the display clips the rest.
    p.row = baseline_ - static_cast<int>(std::nearbyint(100 * std::min<Extended>(v, 10)));
    return p;
}

// Both marks and the centre are required. The spectrum is fetched again from the panel the marks
// were made on.
bool EqWidthMeasure::Ok() {
    if (!left_.set() || !right_.set() || (tool_.cursorColumn() == 0 && tool_.cursorRow() == 0)) {
        services_.dialogs->show("You must mark the line center and both continuum \"shoulders\" before pressing \"OK\".",
                                "Line Not Correctly Marked", Icon::Error);
        return false;
    }
    std::string reason, name;
    const SpectrumTable* spectrum = PanelSpectrum(baseline_, name, reason);
    if (!spectrum) {
        services_.dialogs->show("Cannot Calculate Equivalent Width.\r\n\r\n" + reason, "Equivalent Width Error",
                                Icon::Warning);
        return false;
    }
    const Extended IL = left_.intensity, IR = right_.intensity;
    if (!(IL > 0) || !(IR > 0)) {
        const std::string why =
            left_.viewHadData && right_.viewHadData
                ? "The continuum is 0: mark both \"shoulders\" above the baseline."
                : "The spectrum has no data in the view where a \"shoulder\" was marked: bring the line into view "
                  "and mark both \"shoulders\" again.";
        services_.dialogs->show("Cannot Calculate Equivalent Width.\r\n\r\n" + why, "Equivalent Width Error",
                                Icon::Warning);
        return false;
    }
    // The student who follows the dialog (start, then click the line) marks
    // the centre with the cursor; a line picked from the table since Start wins.
    if (tool_.linePicks() == picksAtStart_) tool_.SetLineWavelength(tool_.cursorWavelength());
    const EwIntegral integral = IntegrateEquivalentWidth(*spectrum, left_.wavelength, IL, right_.wavelength, IR);
    // A non-converged integral is reported but still produces a result from its last estimate.
    if (!integral.converged) {
        char error[32];
        // The buffer size bounds the write; the long double is passed as double to match %E.
        std::snprintf(error, sizeof error, "%8.2E", static_cast<double>(integral.error));
        services_.dialogs->show(std::string("Equivalent Width Integration Did Not Converge.\r\n\r\nMax Error = ") + error,
                                "Non-Convergence", Icon::Information);
    }
    // The result is reset and filled in full, so no field from an earlier measurement survives.
    result_ = {};
    result_.name = name;
    result_.leftWavelength = left_.wavelength;
    result_.leftIntensity = IL;
    result_.rightWavelength = right_.wavelength;
    result_.rightIntensity = IR;
    result_.centreWavelength = tool_.lineWavelength();
    result_.centreIntensity = spectrum->ValueOr0(tool_.lineWavelength());
    result_.width = integral.width;
    measuring_ = false;
    return true;
}

// Clears the marks only; the last result and the mark panel stay as they were.
void EqWidthMeasure::Cancel() {
    measuring_ = false;
    left_ = right_ = {};
}

}  // namespace qnr::spectroscopy
