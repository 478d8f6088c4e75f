#pragma once
// The pulsar analysis tool without its window: the recorded data on three
// panels with zoom, pan and per-panel gain; the time, reference and
// intensity cursors; the measurement lines and their list, its ".CSV" file
// and the hand-over to the spreadsheet.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "astro/Types.h"
#include "platform/Services.h"
#include "radio/RcvrData.h"

namespace qnr::journal { class Journal; struct Record; }

namespace qnr::radio {

struct CurrentReadings {
    Extended reference = 0;
    std::array<Extended, 3> time{0, 0, 0};
    std::array<Extended, 3> intensity{0, 0, 0};
    std::array<std::string, 3> comment;
    int selected = 0;
    void Reset() { *this = CurrentReadings{}; }
};

// One measurement line of channel ch (comma-separated, quoted texts).
std::string MeasurementLine(const RcvrDataObj& data, int ch, const CurrentReadings& r);
inline constexpr const char* MeasurementColumns =
    "\"Object\",\"Freq (MHz)\",\"Gain (Rel)\",\"Ref (Secs)\",\"Vert (Secs)\",\"Horz (Rel)\",\"Start (JD)\","
    "\"Comments\",\"Data Pts\",\"Del T (msec)\",\"Aperture (M)\",\"File Name\"";
// The header of a new ".CSV" file, each line ending in "\r\n".
std::string MeasurementFileHeader(const std::string& date, const std::string& time, const std::string& table,
                                  const std::vector<std::string>& names);

// The line editor's view of a line. The numbers are kept whole: a cursor
// time of 100 s or more has ten characters and more.
struct MeasurementFields {
    std::string name, freq, gain, reference, time, intensity, start, comment, rest;
};
MeasurementFields SplitMeasurementLine(const std::string& line);
std::string RebuildMeasurementLine(const MeasurementFields& f);

// The review dialog's working copy of the list.
class MeasurementReview {
public:
    MeasurementReview(platform::Dialogs& dialogs, std::vector<std::string> lines);
    std::vector<std::string> lines;
    int selected = -1;
    // From the top or from the line after the selection; false after "Not Found.".
    bool Find(const std::string& text, bool fromNext);
    // The selected line's fields, or nullopt after "Select Item for Edit.".
    std::optional<MeasurementFields> BeginEdit();
    void EndEdit(const MeasurementFields& f);
    // Asks first; the selection stays at its place or moves to the new last line.
    bool Delete();

private:
    platform::Dialogs& dialogs_;
};

struct AnalysisPanel {
    Extended gain = 1;  // display gain
    int baseline = 129;
    int timeX = -1;
    Extended time = -1;
    int intensityY = -1;
    Extended reading = -1;
    bool intensityMode = false;
    bool marked = false;  // something to record
};

struct AnalysisLinks {
    // The radio telescope window's "&Save Recorded Data...".
    std::function<void(bool)> enableSaveRecordedData;
    std::function<void()> showDataProperties;
    // The measurement dialog for a channel: OK (true) with the edited comment.
    std::function<bool(int channel, std::string& comment)> measurementDialog;
    // The main window's spreadsheet command.
    std::function<void()> runSpreadsheet;
    // Date and time texts for the ".CSV" header.
    std::function<std::pair<std::string, std::string>()> now;
    // The group's observing journal; null keeps none.
    journal::Journal* journal = nullptr;
};

class PlsrAnalysis {
public:
    static constexpr int Width = 400;
    static constexpr int PanelHeight = 130;

    // data and measurements live for the run; userFolder ends in "/".
    PlsrAnalysis(platform::Services& services, RcvrDataObj& data, std::vector<std::string>& measurements,
                 std::string userFolder, AnalysisLinks links);

    void SetLogin(std::string table, std::vector<std::string> names) {
        table_ = std::move(table);
        names_ = std::move(names);
    }
    void SetLoginFolder(std::string folder) { loginFolder_ = std::move(folder); }

    // Display.
    void DisplayReset(bool full);
    // The "Reset" button: the full display reset, and nothing left to record.
    void Reset();
    void ZoomIn();
    void ZoomOut();
    void PanPress(int direction);  // -1 left, +1 right: one step at once
    void PanTick();                // every 100 ms while pressed
    void PanRelease() { panning_ = 0; }
    bool panning() const { return panning_ != 0; }
    void SetPanRate(int position);  // 1, 2, 3 -> 1, 10, 100 samples
    void GainUp(int panel);
    void GainDown(int panel);
    Extended TimeAt(int x) const;
    // One y a column for the panel's trace (the baseline where no row is).
    std::vector<int> Trace(int panel) const;

    // Cursors.
    void TimeCursor(int panel, int x);
    void IntensityCursor(int panel, int y);
    void ReferenceCursor(int x);
    void SelectMode(int panel, bool intensity);
    void MouseReleased(int panel);

    // Commands.
    void Activate(bool wasClosed);
    bool Load1();
    bool Save1();
    void Record1();
    bool Save2();
    // The review dialog's OK: the lines replace the list.
    void ReviewAccepted(std::vector<std::string> lines);
    void Clear1();
    void Spreadsheet1();
    // The exercise ends: the questions about recorded data and measurements
    // that were never saved; Yes saves. False for Cancel or a save that did
    // not happen, with everything kept.
    bool RecordingEndQuery();
    bool MeasurementsEndQuery();
    // Print Window: the report and the window's picture (in printing
    // colours) on the printer the user chose; false when cancelled or failed.
    bool PrintWindow(const platform::Picture& window, const std::string& dateTime);
    // The report's text lines with their indents (0, 50 or 100).
    std::vector<std::pair<int, std::string>> ReportLines(const std::string& dateTime) const;

    const RcvrDataObj& data() const { return data_; }
    const std::vector<std::string>& measurements() const { return measurements_; }
    const AnalysisPanel& panel(int i) const { return panels_[static_cast<std::size_t>(i)]; }
    const CurrentReadings& readings() const { return readings_; }
    Extended zoom() const { return zoom_; }
    Extended windowStart() const { return start_; }
    Extended windowEnd() const { return end_; }
    int panRate() const { return panRate_; }
    Extended referenceTime() const { return refTime_; }
    int referenceX() const { return refX_; }
    bool zoomInEnabled() const { return zoomInEnabled_; }
    bool zoomOutEnabled() const { return zoomOutEnabled_; }
    bool record1Enabled() const { return record1_; }
    bool save1Enabled() const { return save1_; }
    bool save2Enabled() const { return save2_; }
    bool review1Enabled() const { return review1_; }
    bool measurementsSaved() const { return measurementsSaved_; }
    const std::string& caption() const { return caption_; }
    const std::string& measurementFolder() const { return measDir_; }
    const std::string& measurementName() const { return measName_; }

private:
    // One end-of-exercise question: Yes runs `save`, No drops, Cancel keeps.
    bool SaveBeforeTheEnd(const std::string& text, const std::string& caption, bool (PlsrAnalysis::*save)());
    bool WriteMeasurements(const std::string& path, bool append);
    std::string ProposeMeasurementName(const std::string& folder);
    bool PanelHasData(int panel) const;
    void UpdateSaveCommands();
    // The journal's record of the recording or the measurements saved at path.
    journal::Record JournalRecord(const char* kind, const std::string& path) const;

    platform::Services& services_;
    RcvrDataObj& data_;
    std::vector<std::string>& measurements_;
    AnalysisLinks links_;
    std::array<AnalysisPanel, 3> panels_;
    CurrentReadings readings_;
    Extended zoom_ = 1, start_ = 0, end_ = 4, panStep_ = 0;
    int panRate_ = 10;
    int panning_ = 0;
    int refX_ = -1;
    Extended refTime_ = -1;
    bool zoomInEnabled_ = true, zoomOutEnabled_ = true;
    bool record1_ = false, save1_ = false, save2_ = false, review1_ = false;
    bool measurementsSaved_ = true;
    std::string caption_ = "Analyze Pulsar Data";
    std::string loadDir_, loadName_ = "*.PLR", saveDir_, measDir_, measName_ = "Pulsars.CSV";
    std::string table_, loginFolder_;
    std::vector<std::string> names_;
};

}  // namespace qnr::radio
