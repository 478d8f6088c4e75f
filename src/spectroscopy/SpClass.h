#pragma once
// The classification tool without its window: the unknown spectrum between
// the standards of an atlas, the display's panels, zoom and pan, the cursor
// and its readouts, the ranking of the standards by their difference from
// the unknown, and the classification recorded in the results list.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "astro/Types.h"
#include "catalogs/SpType.h"
#include "journal/Journal.h"
#include "photometry/RsltsList.h"
#include "platform/Services.h"
#include "spectroscopy/SpectrumFiles.h"

namespace qnr::spectroscopy {

// ---- List files: "'name' 'path'" lines (atlas list, program list) and
// atlas files, "'name' code 'file.CSP'" lines.

struct NamedPath {
    std::string name;
    std::string path;
};
struct AtlasLine {
    std::string name;  // at most 12 characters
    SpectralTypeCode code = 0;
    std::string file;
};
std::vector<NamedPath> ParseNamedPaths(const std::vector<std::string>& lines, char firstDelimiter = ' ');
std::vector<AtlasLine> ParseAtlasLines(const std::vector<std::string>& lines);

// The label of a saved spectrum: the file name without folder, cut from
// ".CSP" on, without everything up to the first "_", trailing blanks gone.
std::string SavedSpectrumLabel(const std::string& path);
// The chooser both spectrum tools open a saved spectrum with, in `folder`.
std::optional<std::string> ChooseSavedSpectrum(platform::Services& services, const std::string& folder);
// The label of a program-list entry: cut before the first "." and after the first "_".
std::string ProgramListLabel(const std::string& displayName);
// The results' time value (a day number) of a file's modification time.
double FileTimeValue(platform::FileSystem& files, const std::string& path);

// ---- Standards and their ranking.

struct StandardSpectrum {
    std::string name;
    SpectralTypeCode code = 0;
    std::string path;
    SpectrumTable table;  // empty for a standard that could not be read
    bool readable() const { return table.ok && !table.empty(); }
};

struct RankedStandard {
    std::size_t index = 0;
    std::string name;
    SpectralTypeCode code = 0;
    Extended difference = 0;
};
// The readable standards by the sum of squared differences from the unknown
// at its own points, each spectrum scaled to a mean of 1 over the unknown's
// range and smoothed by a running mean over +-RankSmoothingHalfWidth A (a
// standard that does not cover that range is left out); smallest first. The
// smoothing compares the spectra as the eye does on the display, by their
// lines and bands: a real star's many fine lines, which no model spectrum
// has, would otherwise count against the standards of its own type.
inline constexpr Extended RankSmoothingHalfWidth = 20;
std::vector<RankedStandard> RankStandards(const SpectrumTable& unknown, const std::vector<StandardSpectrum>& standards);

// Reads an atlas file and each of its standards from the stellar index's
// folder; an unreadable standard keeps its place as an empty entry.
struct AtlasLoad {
    bool ok = false;
    int ioResult = 0;
    std::string path;
    std::vector<StandardSpectrum> standards;
};
AtlasLoad LoadAtlasFile(platform::FileSystem& files, const std::string& atlasPath, const std::string& spectraFolder);

// ---- The display.

inline constexpr int DisplayWidth = 500;
inline constexpr int DisplayHeight = 375;
inline constexpr int TopBaseline = 125, CentreBaseline = 250, BottomBaseline = 375;
inline constexpr int DifferenceZero = 325;

enum class DisplayMode { Trace = 0, Photo = 1, Combined = 2 };

// A spectrum sampled at the 500 columns of the view (start + i x step),
// divided by the largest sample (0 outside the spectrum); also that largest.
struct ViewSamples {
    std::vector<Extended> values;
    Extended largest = 0;
};
ViewSamples SampleView(const SpectrumTable& spectrum, Extended start, Extended step);
// The gray level of a normalised value in a photographic strip.
int GrayLevel(Extended v, bool reverse);

// How a tool reaches the results list: the "Observational Data" dialog on
// the entry of an object and time (true for OK; Cancel changes nothing).
struct ResultsLinks {
    photometry::ResultsRecorder record;
    // The group's observing journal (null keeps none) and the entry the last
    // recording stored, whose typed values the journal takes.
    journal::Journal* journal = nullptr;
    std::function<std::optional<photometry::ObsResult>()> lastRecorded;
};

// A classification or Z measurement recorded from the spectrum file
// `spectrum`: its journal record, when the links keep a journal.
void JournalToolResult(const ResultsLinks& links, const char* kind, const std::string& tool,
                       const std::string& spectrum);

// A held keypad cursor key: one move at the press, then MeasTimer repeats it
// after 500 ms and every 50 ms until the key is released; presses during a
// repeat are ignored.
class KeyRepeat {
public:
    static constexpr int FirstDelayMs = 500, RepeatMs = 50;
    // False while another key repeats (nothing to do).
    bool Press(int dx, int dy);
    // MeasTimer fired: the interval until the next repeat.
    int Tick() { return RepeatMs; }
    void Release() { active_ = false; }
    bool active() const { return active_; }
    int dx() const { return dx_; }
    int dy() const { return dy_; }

private:
    bool active_ = false;
    int dx_ = 0, dy_ = 0;
};

struct ClassifyLinks {
    // The current user's folder, where saved spectra are.
    std::function<std::string()> userFolder;
    // The line table follows the cursor (set once the table exists).
    std::function<void(Extended wavelength)> nearestLine;
};

class ClassifyTool {
public:
    ClassifyTool(platform::Services& services, const app::OptsRec& opts, ClassifyLinks links = {});

    void Show();

    // The unknown.
    bool LoadSavedSpectrum();  // the open dialog, then LoadUnknown
    bool LoadUnknown(const std::string& path, const std::string& label);
    bool haveUnknown() const { return unknown_.has_value(); }
    const SpectrumTable* unknown() const { return unknown_ ? &*unknown_ : nullptr; }
    const std::string& unknownLabel() const { return label_; }
    double unknownTime() const { return timeValue_; }

    // The program list: its entries (read once per file), loading one, Next.
    bool LoadProgramList();
    const std::vector<NamedPath>& programList() const { return program_; }
    bool LoadProgramEntry(int index);
    bool NextOnList();
    bool nextEnabled() const { return programIndex_ >= 0; }

    // Atlases.
    bool LoadAtlasList();
    const std::vector<NamedPath>& atlasList() const { return atlases_; }
    bool LoadAtlas(int index);
    bool LoadAtlasPath(const std::string& path);
    const std::vector<StandardSpectrum>& standards() const { return standards_; }
    int selected() const { return selected_; }
    void Select(int index);
    // The standard in the top panel and the one in the bottom panel (-1: none).
    int TopStandard() const;
    int BottomStandard() const;
    std::vector<RankedStandard> Rank() const;

    // Display mode commands.
    DisplayMode mode() const { return mode_; }
    bool difference() const { return difference_; }
    bool reverse() const { return reverse_; }
    void SetMode(DisplayMode mode);
    void ToggleDifference();
    void ToggleReverse() { reverse_ = !reverse_; }

    // View, zoom and pan.
    void SetView(int low, int high);
    bool ZoomIn();
    bool ZoomOut();
    bool PanLeft();
    bool PanRight();
    void ResetView();
    int zoom() const { return zoom_; }
    std::string ZoomText() const;
    Extended start() const { return start_; }
    Extended end() const { return end_; }
    Extended step() const { return step_; }
    int fullLow() const { return f0_; }
    int fullHigh() const { return f1_; }
    int intervals() const { return intervals_; }
    bool inEnabled() const { return zoom_ < 16; }
    bool outEnabled() const { return zoom_ > 1; }
    bool leftEnabled() const { return zoom_ > 1 && start_ > f0_; }
    bool rightEnabled() const { return zoom_ > 1 && end_ < f1_; }

    // The cursor.
    void PlaceCursor(int x, int y);
    // A line picked in the line table: the cursor on it, the zoomed view
    // centred on it when it would fall off the display.
    void MoveCursorTo(Extended wavelength);
    // How many lines the table has picked so far.
    int linePicks() const { return linePicks_; }
    void KeyMove(int dx, int dy);
    void RemoveCursor();
    int cursorColumn() const { return column_; }
    int cursorRow() const { return row_; }
    Extended cursorWavelength() const { return cursorWavelength_; }
    Extended lineWavelength() const { return lineWavelength_; }
    void SetLineWavelength(Extended w) { lineWavelength_ = w; }
    std::string PanelText() const;
    Extended CursorIntensity() const;

    // What a panel's spectrum is: the unknown, a standard or none.
    const SpectrumTable* PanelSpectrum(int baseline, std::string* name = nullptr) const;

    // Classification Results: the entry and its dialog; true on OK.
    bool RecordClassification(const ResultsLinks& results);

private:
    void Report(const std::string& text, const std::string& caption, platform::Icon icon);
    std::string SpectraFolder() const;

    platform::Services& services_;
    const app::OptsRec& opts_;
    ClassifyLinks links_;

    std::optional<SpectrumTable> unknown_;
    std::string label_;
    std::string unknownPath_;
    double timeValue_ = 0;

    std::vector<NamedPath> program_;
    std::string programFile_;
    int programIndex_ = -1;

    std::vector<NamedPath> atlases_;
    std::string atlasListFile_;
    std::string atlasFile_;
    std::vector<StandardSpectrum> standards_;
    int selected_ = -1;

    DisplayMode mode_ = DisplayMode::Trace;
    bool difference_ = false, reverse_ = false;

    int f0_ = 3700, f1_ = 4700;
    Extended start_ = 3700, end_ = 4700, step_ = 2;
    int zoom_ = 1, intervals_ = 10;
    Extended zoomCentre_ = 4200;

    int column_ = 0, row_ = 0;
    Extended cursorWavelength_ = 0, lineWavelength_ = 0;
    int linePicks_ = 0;
};

}  // namespace qnr::spectroscopy
