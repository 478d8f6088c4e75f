#include "radio/PlsrAnal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "astro/StringUt.h"
#include "journal/Journal.h"

namespace qnr::radio {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::Message;

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

bool HasExtension(const std::string& path, const std::string& ext) {
    const std::string name = platform::FileNameOf(path);
    const auto dot = name.rfind('.');
    return dot != std::string::npos && UpperCase(name.substr(dot)) == ext;
}

// Asks for a file until its name ends in `ext` or the student keeps another
// name (No); nothing when the chooser or the question is cancelled.
std::optional<std::string> ChooseWithExtension(platform::Services& services, const platform::FileChoice& choice,
                                               bool save, const std::string& ext, const Message& otherExtension) {
    for (;;) {
        std::optional<std::string> chosen;
        if (services.chooser) chosen = save ? services.chooser->saveFile(choice) : services.chooser->openFile(choice);
        if (!chosen || HasExtension(*chosen, ext)) return chosen;
        const Answer a = services.dialogs->ask(otherExtension);
        if (a == Answer::Cancel) return std::nullopt;
        if (a == Answer::No) return chosen;
    }
}

// The next comma-separated field; a quoted field runs to its closing quote.
std::string NextField(const std::string& line, std::size_t& at) {
    std::string field;
    if (at < line.size() && line[at] == '"') {
        const auto close = line.find('"', at + 1);
        const std::size_t end = close == std::string::npos ? line.size() : close;
        field = line.substr(at + 1, end - at - 1);
        at = end == line.size() ? end : end + 1;
    } else {
        const auto comma = line.find(',', at);
        const std::size_t end = comma == std::string::npos ? line.size() : comma;
        field = line.substr(at, end - at);
        at = end;
    }
    if (at < line.size() && line[at] == ',') ++at;
    return field;
}

}  // namespace

std::string MeasurementLine(const RcvrDataObj& data, int ch, const CurrentReadings& r) {
    const auto c = static_cast<std::size_t>(ch);
    auto orEmpty = [](Extended v, const std::string& text) { return v == 0 ? std::string("\"\"") : text; };
    std::string line = Quoted(data.name) + "," + FixedStr(data.freq[c], 2) + "," + FixedStr(data.gain[c], 3) + ",";
    line += orEmpty(r.reference, FixedStr(r.reference, 6)) + ",";
    line += orEmpty(r.time[c], FixedStr(r.time[c], 6)) + ",";
    line += orEmpty(r.intensity[c], SciStr(r.intensity[c], 5)) + ",";
    line += FixedStr(data.start, 8) + "," + Quoted(r.comment[c]) + "," + std::to_string(data.Count()) + ",";
    line += FixedStr(data.dt * 1000, 2) + "," + std::to_string(data.aperture);
    if (data.loaded) line += "," + Quoted(data.fileName);
    return line;
}

std::string MeasurementFileHeader(const std::string& date, const std::string& time, const std::string& table,
                                  const std::vector<std::string>& names) {
    std::string out = Quoted(date) + "," + Quoted(time) + "\r\n";
    out += Quoted("Table Number: " + table) + "\r\n\r\n";
    for (const std::string& n : names)
        if (!n.empty()) out += Quoted(n) + "\r\n";
    out += "\r\n";
    out += MeasurementColumns;
    out += "\r\n";
    return out;
}

MeasurementFields SplitMeasurementLine(const std::string& line) {
    MeasurementFields f;
    std::size_t at = 0;
    f.name = NextField(line, at).substr(0, 40);
    std::string* numbers[] = {&f.freq, &f.gain, &f.reference, &f.time, &f.intensity, &f.start};
    for (std::string* n : numbers) *n = NextField(line, at);
    f.comment = NextField(line, at).substr(0, 80);
    f.rest = at < line.size() ? line.substr(at) : std::string();
    return f;
}

std::string RebuildMeasurementLine(const MeasurementFields& f) {
    auto field = [](const std::string& s) { return s.empty() ? std::string("\"\"") : s; };
    std::string line = Quoted(f.name) + "," + f.freq + "," + f.gain + ",";
    line += field(f.reference) + "," + field(f.time) + "," + field(f.intensity) + ",";
    line += f.start + "," + Quoted(f.comment);
    if (!f.rest.empty()) line += "," + f.rest;
    return line;
}

MeasurementReview::MeasurementReview(platform::Dialogs& dialogs, std::vector<std::string> l)
    : lines(std::move(l)), selected(lines.empty() ? -1 : 0), dialogs_(dialogs) {}

bool MeasurementReview::Find(const std::string& text, bool fromNext) {
    const std::string wanted = UpperCase(text);
    const int from = fromNext ? selected + 1 : 0;
    for (int i = std::max(0, from); i < static_cast<int>(lines.size()); ++i)
        if (UpperCase(lines[static_cast<std::size_t>(i)]).find(wanted) != std::string::npos) {
            selected = i;
            return true;
        }
    dialogs_.show(Quoted(text) + " Not Found.", "String Not Found", Icon::Information);
    return false;
}

std::optional<MeasurementFields> MeasurementReview::BeginEdit() {
    if (selected < 0 || selected >= static_cast<int>(lines.size())) {
        dialogs_.show("Select Item for Edit.", "No Item Selected!", Icon::Information);
        return std::nullopt;
    }
    return SplitMeasurementLine(lines[static_cast<std::size_t>(selected)]);
}

void MeasurementReview::EndEdit(const MeasurementFields& f) {
    if (selected < 0 || selected >= static_cast<int>(lines.size())) return;
    lines[static_cast<std::size_t>(selected)] = RebuildMeasurementLine(f);
}

bool MeasurementReview::Delete() {
    if (selected < 0 || selected >= static_cast<int>(lines.size())) {
        dialogs_.show("Select Item for Deletion.", "No Item Selected!", Icon::Information);
        return false;
    }
    if (dialogs_.ask(Message{"Delete Selected Item from List?", "Confirm Deletion", Buttons::YesNo, Icon::Question}) !=
        Answer::Yes)
        return false;
    lines.erase(lines.begin() + selected);
    selected = std::min(selected, static_cast<int>(lines.size()) - 1);
    return true;
}

// ---------------------------------------------------------------------------

PlsrAnalysis::PlsrAnalysis(platform::Services& services, RcvrDataObj& data, std::vector<std::string>& measurements,
                           std::string userFolder, AnalysisLinks links)
    : services_(services), data_(data), measurements_(measurements), links_(std::move(links)) {
    loadDir_ = saveDir_ = measDir_ = platform::WithTrailingSlash(userFolder);
    panels_[2].baseline = PanelHeight - 16;
    panels_[0].baseline = panels_[1].baseline = PanelHeight - 1;
    DisplayReset(true);
}

void PlsrAnalysis::DisplayReset(bool full) {
    if (data_.HasData() && data_.dt > 0) {
        end_ = Width * data_.dt;
    } else {
        if (!(data_.dt > 0)) data_.dt = 0.01L;
        end_ = 4.0L;
    }
    start_ = 0;
    zoom_ = 1;
    panRate_ = 10;
    zoomInEnabled_ = zoomOutEnabled_ = true;
    if (!full) return;
    for (AnalysisPanel& p : panels_) {
        p.gain = 1;
        p.timeX = p.intensityY = -1;
        p.time = p.reading = -1;
    }
    refX_ = -1;
    refTime_ = -1;
    readings_.Reset();
    data_.newData = false;
}

void PlsrAnalysis::Reset() {
    DisplayReset(true);
    for (AnalysisPanel& p : panels_) p.marked = false;
    record1_ = false;
}

void PlsrAnalysis::ZoomIn() {
    if (zoom_ >= 8) {
        services_.dialogs->beep();
        zoomInEnabled_ = false;
        return;
    }
    start_ += 100 * data_.dt / zoom_;
    end_ -= 100 * data_.dt / zoom_;
    zoom_ *= 2;
    zoomOutEnabled_ = true;
    if (zoom_ >= 8) zoomInEnabled_ = false;
}

void PlsrAnalysis::ZoomOut() {
    if (zoom_ <= 0.125L) {
        services_.dialogs->beep();
        zoomOutEnabled_ = false;
        return;
    }
    start_ -= 200 * data_.dt / zoom_;
    end_ += 200 * data_.dt / zoom_;
    zoom_ /= 2;
    zoomInEnabled_ = true;
    if (zoom_ <= 0.125L) zoomOutEnabled_ = false;
}

void PlsrAnalysis::SetPanRate(int position) { panRate_ = position <= 1 ? 1 : position == 2 ? 10 : 100; }

void PlsrAnalysis::PanPress(int direction) {
    panning_ = direction < 0 ? -1 : 1;
    panStep_ = panning_ * panRate_ * data_.dt;
    PanTick();
}

void PlsrAnalysis::PanTick() {
    if (!panning_) return;
    start_ += panStep_;
    end_ += panStep_;
}

void PlsrAnalysis::GainUp(int panel) {
    AnalysisPanel& p = panels_[static_cast<std::size_t>(panel)];
    if (p.gain >= 8) {
        services_.dialogs->beep();
        return;
    }
    p.gain *= 2;
}

void PlsrAnalysis::GainDown(int panel) {
    AnalysisPanel& p = panels_[static_cast<std::size_t>(panel)];
    if (p.gain <= 0.125L) {
        services_.dialogs->beep();
        return;
    }
    p.gain /= 2;
}

Extended PlsrAnalysis::TimeAt(int x) const { return x * data_.dt / zoom_ + start_; }

std::vector<int> PlsrAnalysis::Trace(int panel) const {
    const AnalysisPanel& p = panels_[static_cast<std::size_t>(panel)];
    std::vector<int> y(Width + 1, p.baseline);
    if (!data_.HasData() || data_.dt <= 0) return y;
    const auto ch = static_cast<std::size_t>(panel);
    const Extended scale = data_.gain[ch] * p.gain;
    const long long e = std::llround(start_ / data_.dt);
    auto value = [&](long long k) -> Extended {
        if (k < 0 || k >= data_.Count()) return 0;
        return data_.rows[static_cast<std::size_t>(k)][ch];
    };
    auto toY = [&](Extended v) {
        return static_cast<int>(std::clamp<Extended>(p.baseline - std::nearbyint(v * scale), -1000, 1000));
    };
    if (zoom_ >= 1) {
        const long long w = std::max<long long>(1, std::llround(zoom_));
        for (int x = 0; x <= Width; ++x) {
            const long long k = e + x / w;
            y[static_cast<std::size_t>(x)] = k < 0 || k >= data_.Count() ? p.baseline : toY(value(k));
        }
    } else {
        const long long m = std::max<long long>(1, std::llround(1 / zoom_));
        for (int x = 0; x <= Width; ++x) {
            Extended sum = 0;
            for (long long j = 0; j < m; ++j) sum += value(e + x * m + j);
            y[static_cast<std::size_t>(x)] = toY(sum / m);
        }
    }
    return y;
}

void PlsrAnalysis::TimeCursor(int panel, int x) {
    AnalysisPanel& p = panels_[static_cast<std::size_t>(panel)];
    if (p.intensityMode) return;
    p.timeX = std::clamp(x, 0, Width);
    p.time = TimeAt(p.timeX);
    readings_.time[static_cast<std::size_t>(panel)] = p.time;
    readings_.selected = panel;
}

void PlsrAnalysis::IntensityCursor(int panel, int y) {
    AnalysisPanel& p = panels_[static_cast<std::size_t>(panel)];
    if (!p.intensityMode || y >= p.baseline) return;
    p.intensityY = std::max(0, y);
    const Extended g = data_.gain[static_cast<std::size_t>(panel)] * 100 * p.gain;
    p.reading = g > 0 ? (p.baseline - p.intensityY) / g : 0;
    readings_.intensity[static_cast<std::size_t>(panel)] = p.reading;
    readings_.selected = panel;
}

void PlsrAnalysis::ReferenceCursor(int x) {
    refX_ = std::clamp(x, 0, Width);
    refTime_ = TimeAt(refX_);
    readings_.reference = refTime_;
}

void PlsrAnalysis::SelectMode(int panel, bool intensity) { panels_[static_cast<std::size_t>(panel)].intensityMode = intensity; }

bool PlsrAnalysis::PanelHasData(int panel) const {
    if (!data_.HasData() || data_.Count() == 0) return false;
    return panel <= data_.slaveCount;
}

void PlsrAnalysis::MouseReleased(int panel) {
    if (!PanelHasData(panel)) return;
    panels_[static_cast<std::size_t>(panel)].marked = true;
    record1_ = true;
}

void PlsrAnalysis::UpdateSaveCommands() {
    save1_ = data_.Count() > 0;
    if (links_.enableSaveRecordedData) links_.enableSaveRecordedData(save1_ && !data_.saved);
}

void PlsrAnalysis::Activate(bool wasClosed) {
    if (!wasClosed && !data_.newData) return;
    DisplayReset(true);
    for (AnalysisPanel& p : panels_) p.intensityMode = false;
    UpdateSaveCommands();
    caption_ = data_.loaded ? "Analyze " + platform::FileNameOf(data_.fileName) : "Analyze Pulsar Data";
    if (data_.Count() == 0)
        services_.dialogs->show("Select \"File\"->\"Load\" from Menu to begin.", "No Current Data to Analyze",
                                Icon::Information);
    else if (links_.showDataProperties)
        links_.showDataProperties();
    record1_ = false;
    review1_ = !measurements_.empty();
    save2_ = review1_ && !measurementsSaved_;
    for (AnalysisPanel& p : panels_) p.marked = false;
    // Measurements not yet saved stay unsaved: Clear must still ask.
    readings_.Reset();
}

bool PlsrAnalysis::Load1() {
    auto& dialogs = *services_.dialogs;
    if (data_.Count() > 0 && !data_.saved) {
        const Answer a = dialogs.ask(Message{
            "You have not saved your current pulsar data!  You will lose recorded pulsar data if you load without "
            "saving.\r\n\r\nSave current data now?",
            "Recorded Pulsar Data Not Saved!", Buttons::YesNoCancel, Icon::Warning});
        if (a == Answer::Cancel) return false;
        // A save that did not happen keeps the recording: no load over it.
        if (a == Answer::Yes && !Save1()) return false;
    }
    platform::FileChoice choice;
    choice.title = "Select Data File to Load";
    choice.startFolder = loadDir_;
    choice.filter = "Pulsar Data Files (*.PLR *.plr);;All Files (*)";
    choice.defaultName = loadName_;
    choice.defaultExtension = "PLR";
    const auto chosen = ChooseWithExtension(
        services_, choice, false, ".PLR",
        Message{"The extension on the file you selected is not \".PLR\".  Loading a file in the wrong format will "
                "cause errors!\r\n\r\nDo you want to change your selection?",
                "Extension Not .PLR!", Buttons::YesNoCancel, Icon::Warning});
    if (!chosen) return false;
    const std::string path = *chosen;
    const PlrLoad r = LoadPlr(*services_.files, path, data_);
    if (r.ioCode != 0) {
        dialogs.show("Unable to load " + path + "\r\n\r\n" + IOErrorText(r.ioCode), "Pulsar Data File Error!",
                     Icon::Error);
        return false;
    }
    if (!r.conversion.empty() && !r.rowFault) {
        dialogs.show(path + " " + r.conversion, "Pulsar Data File Error!", Icon::Error);
        return false;
    }
    if (r.rowFault) dialogs.show(r.PartialText(path), "Pulsar Data File Error!", Icon::Warning);
    record1_ = save2_ = review1_ = false;
    for (AnalysisPanel& p : panels_) p.marked = false;
    loadDir_ = platform::FolderOf(path);
    loadName_ = platform::FileNameOf(path);
    caption_ = "Analyze " + loadName_;
    UpdateSaveCommands();
    DisplayReset(true);
    if (links_.showDataProperties) links_.showDataProperties();
    return true;
}

bool PlsrAnalysis::Save1() {
    auto& dialogs = *services_.dialogs;
    if (data_.Count() == 0) {
        dialogs.show("No Recorded Data to Save!", "List Is Empty!", Icon::Information);
        return false;
    }
    const std::string proposed = ProposeDataFileName(*services_.files, saveDir_, data_.name);
    platform::FileChoice choice;
    choice.title = "Select File Name for Save";
    choice.startFolder = saveDir_;
    choice.filter = "Pulsar Data Files (*.PLR *.plr);;All Files (*)";
    choice.defaultName = proposed;
    choice.defaultExtension = "PLR";
    const auto chosen = ChooseWithExtension(
        services_, choice, true, ".PLR",
        Message{"The file extension you specified is not \".PLR\".  This may lead to confusion and errors when "
                "identfying and loading the file.\r\n\r\nDo you want to change your specification?",
                "Extension Not .PLR!", Buttons::YesNoCancel, Icon::Warning});
    if (!chosen) return false;
    const std::string path = *chosen;
    const int code = data_.Save(*services_.files, path);
    if (code != 0) {
        dialogs.show("Unable to save " + path + "\r\n\r\n" + IOErrorText(code), "Pulsar Data File Error!",
                     Icon::Error);
        return false;
    }
    saveDir_ = platform::FolderOf(path);
    UpdateSaveCommands();
    if (links_.journal) links_.journal->Append(JournalRecord(journal::kind::PulsarRecording, path));
    return true;
}

void PlsrAnalysis::Record1() {
    for (int i = 0; i < 3; ++i) {
        AnalysisPanel& p = panels_[static_cast<std::size_t>(i)];
        if (!p.marked) continue;
        std::string comment = readings_.comment[static_cast<std::size_t>(i)];
        const bool ok = links_.measurementDialog ? links_.measurementDialog(i, comment) : true;
        if (!ok) continue;
        readings_.comment[static_cast<std::size_t>(i)] = comment.substr(0, std::min<std::size_t>(comment.size(), 80));
        measurements_.push_back(MeasurementLine(data_, i, readings_));
        p.marked = false;
        measurementsSaved_ = false;
        save2_ = review1_ = true;
    }
    record1_ = std::any_of(panels_.begin(), panels_.end(), [](const AnalysisPanel& p) { return p.marked; });
}

std::string PlsrAnalysis::ProposeMeasurementName(const std::string& folder) {
    std::string stem = SanitizedFileStem(loginFolder_.substr(0, std::min<std::size_t>(loginFolder_.size(), 5)));
    if (stem.empty()) stem = "Plsr";
    for (int n = 1; n <= 999; ++n) {
        const std::string name = stem + ZeroPadded(n, 3) + ".CSV";
        if (!services_.files->exists(services_.files->resolve(folder + name))) return name;
    }
    return stem + "999.CSV";
}

bool PlsrAnalysis::WriteMeasurements(const std::string& path, bool append) {
    std::string body;
    for (const std::string& line : measurements_) body += line + "\r\n";
    auto& files = *services_.files;
    int code;
    if (append && files.exists(path)) {
        code = files.appendFile(path, platform::Bytes(body.begin(), body.end()));
    } else {
        std::pair<std::string, std::string> when = links_.now ? links_.now() : std::pair<std::string, std::string>{};
        const std::string text = MeasurementFileHeader(when.first, when.second, table_, names_) + body;
        code = files.writeFileAtomic(path, platform::Bytes(text.begin(), text.end()));
    }
    if (code != 0) {
        services_.dialogs->show("Cannot Save Recorded Data to " + path + "\r\n\r\nIOResult = " + std::to_string(code),
                                "Data Not Saved!", Icon::Error);
        return false;
    }
    return true;
}

bool PlsrAnalysis::Save2() {
    auto& dialogs = *services_.dialogs;
    if (measurements_.empty()) {
        dialogs.show("Nothing To Save!", "No Measurements Recorded!", Icon::Information);
        return false;
    }
    if (std::any_of(panels_.begin(), panels_.end(), [](const AnalysisPanel& p) { return p.marked; })) {
        const Answer a = dialogs.ask(Message{
            "You have not recorded your current measurements!  You must record all measurements you want to save."
            "\r\n\r\nDo you want to continue with the Save process?",
            "Measurements Not Recorded!", Buttons::YesNo, Icon::Warning});
        if (a != Answer::Yes) return false;
    }
    std::string folder = measDir_, name = measName_, path;
    bool append = false;
    for (;;) {
        platform::FileChoice choice;
        choice.title = "Select File Name for Data Save";
        choice.startFolder = folder;
        choice.filter = "Comma Delimited Text (*.CSV *.csv);;All Files (*)";
        choice.defaultName = name;
        choice.defaultExtension = "CSV";
        // The Overwrite / Append / New question below is the only one.
        choice.confirmOverwrite = false;
        auto chosen = services_.chooser ? services_.chooser->saveFile(choice) : std::nullopt;
        if (!chosen) return false;
        path = *chosen;
        folder = platform::FolderOf(path);
        name = platform::FileNameOf(path);
        if (!HasExtension(path, ".CSV")) {
            const Answer a = dialogs.ask(Message{
                "The file extension you specified is not \".CSV\".  This may lead to confusion and errors when "
                "identfying and loading the file into the Spreadsheet Program.\r\n\r\nDo you want to change your "
                "specification?",
                "Extension Not .CSV!", Buttons::YesNoCancel, Icon::Warning});
            if (a == Answer::Cancel) return false;
            if (a == Answer::Yes) continue;
        }
        if (services_.files->exists(path)) {
            const Answer a = dialogs.ask(platform::OverwriteQuestion(
                "The File " + name + " Already Exists.\r\n\r\nOverwrite Existing Data With New Measurements?\r\n\r\n"
                "\"No\" => Append To Existing Data\r\n\"Cancel\" => Select New File Name",
                "Overwrite Existing File?", Buttons::YesNoCancel, Icon::Question));
            if (a == Answer::Cancel) {
                name = ProposeMeasurementName(folder);
                continue;
            }
            append = a == Answer::No;
        } else {
            append = false;
        }
        break;
    }
    const Answer ok = dialogs.ask(Message{(append ? "Appending Data to " : "Writing Data to ") + path,
                                          "Verify Data Save", Buttons::OKCancel, Icon::Question});
    if (ok != Answer::OK) return false;
    if (!WriteMeasurements(path, append)) return false;
    readings_.Reset();
    record1_ = save2_ = false;
    review1_ = true;
    for (AnalysisPanel& p : panels_) p.marked = false;
    measurementsSaved_ = true;
    measDir_ = folder;
    measName_ = name;
    if (links_.journal) links_.journal->Append(JournalRecord(journal::kind::PulsarMeasurement, path));
    return true;
}

journal::Record PlsrAnalysis::JournalRecord(const char* kind, const std::string& path) const {
    journal::Record r;
    r.kind = kind;
    // The recording's first sample: what the measurement lines' "Start (JD)" holds.
    r.jd = static_cast<double>(data_.start + 2400000);
    r.instrument = kind == std::string(journal::kind::PulsarRecording) ? "Receiver" : "Pulsar Analysis";
    for (int i = 0; i < data_.Channels(); ++i)
        r.Set("freq" + std::to_string(i + 1) + "_mhz", FixedStr(data_.freq[static_cast<std::size_t>(i)], 2));
    r.Set("aperture_m", std::to_string(data_.aperture));
    r.Set("sample_interval_ms", FixedStr(data_.dt * 1000, 2));
    r.Set("start", FixedStr(data_.start, 8));
    r.object = data_.catalogName;
    r.id = data_.name;
    if (kind == std::string(journal::kind::PulsarMeasurement)) r.Value("lines", static_cast<double>(measurements_.size()));
    else r.Value("samples", data_.Count());
    r.file = path;
    r.source = data_.fileName;
    return r;
}

void PlsrAnalysis::ReviewAccepted(std::vector<std::string> lines) {
    measurements_ = std::move(lines);
    measurementsSaved_ = false;
    review1_ = !measurements_.empty();
    save2_ = review1_;
}

void PlsrAnalysis::Clear1() {
    auto& dialogs = *services_.dialogs;
    if (!measurements_.empty() && !measurementsSaved_) {
        const Answer a = dialogs.ask(Message{
            "You have not saved all your recorded measurements!  You will lose recorded measurements if you clear "
            "the list now without saving.\r\n\r\nSave recorded measurements now?",
            "Recorded Measurements Not Saved!", Buttons::YesNoCancel, Icon::Warning});
        if (a == Answer::Cancel) return;
        if (a == Answer::Yes && !Save2()) return;
    }
    if (dialogs.ask(Message{"Clear List of All Current Measurements?", "Clear Measurements", Buttons::YesNo,
                            Icon::Question}) != Answer::Yes)
        return;
    measurements_.clear();
    measurementsSaved_ = true;
    record1_ = review1_ = save2_ = false;
}

bool PlsrAnalysis::SaveBeforeTheEnd(const std::string& text, const std::string& caption, bool (PlsrAnalysis::*save)()) {
    const Answer a = services_.dialogs->ask(Message{text, caption, Buttons::YesNoCancel, Icon::Warning});
    if (a == Answer::Cancel) return false;
    return a == Answer::No || (this->*save)();
}

bool PlsrAnalysis::RecordingEndQuery() {
    if (data_.Count() == 0 || data_.saved) return true;
    return SaveBeforeTheEnd("You have not saved your current pulsar data!  You will lose recorded pulsar data if you "
                            "quit the exercise without saving.\r\n\r\nSave current data now?",
                            "Recorded Pulsar Data Not Saved!", &PlsrAnalysis::Save1);
}

bool PlsrAnalysis::MeasurementsEndQuery() {
    if (measurements_.empty() || measurementsSaved_) return true;
    return SaveBeforeTheEnd("You have not saved all your recorded measurements!  You will lose recorded measurements "
                            "if you quit the exercise without saving.\r\n\r\nSave recorded measurements now?",
                            "Recorded Measurements Not Saved!", &PlsrAnalysis::Save2);
}

void PlsrAnalysis::Spreadsheet1() {
    if (!measurements_.empty() && !measurementsSaved_) {
        const Answer a = services_.dialogs->ask(Message{
            "You have not saved all your recorded measurements!  You must save measurements you want to transfer "
            "to the spreadsheet.\r\n\r\nSave Recorded Measurements Now?",
            "Measurements Not Saved!", Buttons::YesNoCancel, Icon::Warning});
        if (a == Answer::Cancel) return;
        if (a == Answer::Yes && !Save2()) return;
    }
    if (links_.runSpreadsheet) links_.runSpreadsheet();
}

std::vector<std::pair<int, std::string>> PlsrAnalysis::ReportLines(const std::string& dateTime) const {
    std::vector<std::pair<int, std::string>> out;
    out.emplace_back(0, dateTime + "     Laboratory Table Number " + (table_.empty() ? "(Not Recorded)" : table_));
    out.emplace_back(0, "");
    for (const std::string& n : names_)
        if (!n.empty()) out.emplace_back(0, n);
    out.emplace_back(0, "");
    out.emplace_back(50, "Data Parameters:");
    out.emplace_back(50, "");
    const RcvrDataObj& d = data_;
    out.emplace_back(50, "Object: " + d.name);
    out.emplace_back(50, "Data Start: " + FixedStr(d.start, 8) + " (Julian Day Number - 2,400,000)");
    out.emplace_back(50, "Telescope Aperture: " + std::to_string(d.aperture) + " (Meters)");
    out.emplace_back(50, "Number of Data Points: " + std::to_string(d.Count()) + " (per Receiver)");
    out.emplace_back(50, "Time Interval Between Data Points: " + FixedStr(d.dt * 1000, 2) + " (MilliSeconds)");
    auto three = [&](const char* title, const std::array<Extended, 3>& v, int decimals) {
        out.emplace_back(50, title);
        for (int i = 0; i < 3; ++i)
            out.emplace_back(100, "Receiver " + std::to_string(i + 1) + ": " +
                                      (i <= d.slaveCount ? FixedStr(v[static_cast<std::size_t>(i)], decimals)
                                                         : std::string("(Receiver Not Recorded)")));
    };
    three("Receiver Frequency (MHz):", d.freq, 2);
    three("Receiver Gain (Relative):", d.gain, 3);
    out.emplace_back(50, "File Name: " + (d.fileName.empty() ? std::string("(Data Not Written To File)") : d.fileName));
    return out;
}

bool PlsrAnalysis::PrintWindow(const platform::Picture& window, const std::string& dateTime) {
    if (!services_.printer) return false;
    const std::string first = names_.empty() ? std::string() : names_.front();
    std::unique_ptr<platform::PageCanvas> page = services_.printer->begin("Zarn Pulsar Exercise - " + first);
    if (!page) return false;
    const bool landscape = services_.printer->orientation() == platform::Orientation::Landscape;
    page->setFontPoints(10);
    const int lh = std::max(1, page->lineHeight());
    const int margin = landscape ? 50 : 0;
    int y = 0;
    for (const auto& [indent, text] : ReportLines(dateTime)) {
        if (!text.empty()) page->textLine(margin + indent, y, text);
        y += lh;
    }
    auto picture = [&](int top) {
        if (window.width <= 0 || window.height <= 0) return;
        // Fitted to the page below top, keeping its shape.
        const int room = std::max(1, page->pageHeight() - top);
        int w = page->pageWidth() - 2 * margin;
        int h = static_cast<int>(static_cast<long long>(w) * window.height / window.width);
        if (h > room) {
            h = room;
            w = static_cast<int>(static_cast<long long>(h) * window.width / window.height);
        }
        page->stretchPicture(window, margin, top, w, h);
    };
    if (landscape) {
        page->textLine(700, y + 300, "(Screen Image Printed on Next Page)");
        page->newPage();
        page->textLine(margin, 0, first + " - Page 2");
        picture(50 + lh);
    } else {
        picture(y + 4 * lh);
    }
    return page->finish();
}

}  // namespace qnr::radio
