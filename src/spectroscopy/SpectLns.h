#pragma once
// The spectral line table (named lines, the one nearest the classification
// cursor, a help text per line) and the equivalent-width measurement on the
// classification display: shoulders, continuum and Simpson integration.
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "astro/Types.h"
#include "platform/Services.h"
#include "spectroscopy/SpClass.h"
#include "spectroscopy/SpectrumFiles.h"

namespace qnr::spectroscopy {

struct SpectralLineRecord {
    Single wavelength = 0;
    std::string name;      // at most 35 characters
    std::string helpFile;  // at most 12 characters
};

// "wavelength 'name' 'help file'" lines.
std::vector<SpectralLineRecord> ParseSpectralLines(const std::vector<std::string>& lines);
// The list box's row of a record.
std::string SpectralLineRow(const SpectralLineRecord& record);

class SpectralLineTable {
public:
    SpectralLineTable(platform::Services& services, const app::OptsRec& opts);

    // Reads the option's file unless it is the one already held; false (with
    // the message) when it cannot be read.
    bool Load();
    const std::vector<SpectralLineRecord>& records() const { return records_; }
    // Selects the nearest line strictly within 1000 A (the first of equally
    // close ones); -1 when none.
    int NearestLine(Extended wavelength);
    int selected() const { return selected_; }
    void Select(int row) { selected_ = row >= 0 && row < static_cast<int>(records_.size()) ? row : -1; }
    std::string HelpPath(int row) const;

private:
    platform::Services& services_;
    const app::OptsRec& opts_;
    std::vector<SpectralLineRecord> records_;
    std::string file_;
    int selected_ = -1;
};

// The rows the help window shows for a topic of a help file: the title row,
// then " ", the topic's lines framed by two blanks, " ". A file that does not
// begin with a "*" line is one text for every topic. nullopt when a file
// with headings has no heading holding the topic.
std::optional<std::vector<std::string>> SpectralLineHelpRows(const std::vector<std::string>& fileLines,
                                                             const std::string& topic);

// Loads the help for a record: the rows, or the message shown (file or topic
// missing) and only the title row.
struct LineHelp {
    std::vector<std::string> rows;
    bool ok = false;
};
LineHelp LoadSpectralLineHelp(platform::Services& services, const std::string& path, const std::string& topic);

// ---- Equivalent width.

inline constexpr Extended EwTolerance = 1.0e-4L;
inline constexpr int EwMaxStages = 20;
inline constexpr int EwMinStages = 6;

struct EwIntegral {
    Extended width = 0;
    Extended error = 0;
    bool converged = false;
    int stages = 0;
};
// The integral of 1 - F(w) / C(w) from wL to wR, C the straight continuum
// through (wL, IL) and (wR, IR) on the spectrum's stored scale, by Simpson's
// rule with successive halving. Where the spectrum has no value the
// integrand is a uniform random number. Both intensities must be positive.
EwIntegral IntegrateEquivalentWidth(const SpectrumTable& spectrum, Extended wL, Extended IL, Extended wR, Extended IR);

// A shoulder keeps what it was marked at, so zooming or panning before the
// next mark or OK changes neither its place nor its continuum level.
struct ShoulderMark {
    bool isSet = false;
    Extended wavelength = 0;
    Extended intensity = 0;  // on the spectrum's stored scale
    bool viewHadData = true;  // the view it was marked in showed some of the spectrum
    bool set() const { return isSet; }
};

// Where a mark is drawn in the current view: display column and row.
struct MarkPoint {
    int column = 0, row = 0;
};

struct EwResult {
    std::string name;
    Extended leftWavelength = 0, leftIntensity = 0;
    Extended rightWavelength = 0, rightIntensity = 0;
    Extended centreWavelength = 0, centreIntensity = 0;
    Extended width = 0;
};
// The result window's rows.
std::vector<std::string> EwResultRows(const EwResult& result);

// The measurement on the classification tool's display.
class EqWidthMeasure {
public:
    EqWidthMeasure(platform::Services& services, ClassifyTool& tool) : services_(services), tool_(tool) {}

    // LineEquivalentWidth1: false when there is nothing to measure.
    bool Start();
    bool measuring() const { return measuring_; }
    // A right-button press or drag at display (x, y); false (with the
    // message) when refused, which ends the drag.
    bool MarkShoulder(int x, int y);
    // OK: true when the result is ready (measuring ends); false keeps the
    // dialog open.
    bool Ok();
    void Cancel();

    const ShoulderMark& left() const { return left_; }
    const ShoulderMark& right() const { return right_; }
    int markBaseline() const { return baseline_; }
    // A mark in the current view: its wavelength's column and its intensity
    // on the trace's scale (the largest value in view is 1).
    MarkPoint Place(const ShoulderMark& mark) const;
    const EwResult& result() const { return result_; }

    // The text the control dialog shows.
    static const char* InstructionText();

private:
    // The spectrum of a panel as OK measures it, with its name, or null and the reason.
    const SpectrumTable* PanelSpectrum(int baseline, std::string& name, std::string& reason) const;

    platform::Services& services_;
    ClassifyTool& tool_;
    bool measuring_ = false;
    int picksAtStart_ = 0;
    ShoulderMark left_, right_;
    int baseline_ = CentreBaseline;
    EwResult result_;
};

}  // namespace qnr::spectroscopy
