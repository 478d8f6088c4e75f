#pragma once
// The observing journal's record: one line of JSON per recorded observation
// in the group's user folder. Fields (every one optional but "v" and "kind"):
//   v           format version (1)
//   kind        photometry | spectrum | image | classification | redshift |
//               pulsar-recording | pulsar-measurement
//   time        the observation clock, UT, "YYYY-MM-DDThh:mm:ss"
//   jd          the same as a Julian Date
//   telescope   the telescope's name
//   ra_h, dec_deg   the pointing, J2000
//   instrument  the instrument or tool
//   settings    {"name": "text", ...}: filter, integration, aperture, range ...
//   object      the catalog name of the object in the aperture or slit
//   id          the ID the value went under (what the students see)
//   values      {"name": number, ...}: the values recorded
//   file        the file written
//   source      the spectrum file or recording a measurement came from
// Texts are Latin-1; bytes outside printable ASCII are written as \u00XX, so a
// journal is plain ASCII whatever the names hold.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qnr::journal {

inline constexpr int FormatVersion = 1;
inline constexpr const char* JournalFileName = "Journal.jsonl";

namespace kind {
inline constexpr const char* Photometry = "photometry";
inline constexpr const char* Spectrum = "spectrum";
inline constexpr const char* Image = "image";
inline constexpr const char* Classification = "classification";
inline constexpr const char* Redshift = "redshift";
inline constexpr const char* PulsarRecording = "pulsar-recording";
inline constexpr const char* PulsarMeasurement = "pulsar-measurement";
}  // namespace kind

struct Record {
    std::string kind;
    double jd = 0;  // 0 = no time
    std::string telescope;
    bool pointed = false;
    double raHours = 0, decDeg = 0;
    std::string instrument;
    std::vector<std::pair<std::string, std::string>> settings;
    std::string object;
    std::string id;
    std::vector<std::pair<std::string, double>> values;
    std::string file;
    std::string source;

    void Set(const std::string& name, std::string text) { settings.emplace_back(name, std::move(text)); }
    void Value(const std::string& name, double v) { values.emplace_back(name, v); }
    const std::string* Setting(const std::string& name) const;
    std::optional<double> ValueOf(const std::string& name) const;
    bool operator==(const Record&) const = default;
};

// The record's line, ending in "\n".
std::string EncodeRecord(const Record& record);
// One line (without its line break); the reason when it is not a record.
struct ParsedLine {
    std::optional<Record> record;
    std::string error;
};
ParsedLine ParseRecordLine(const std::string& line);

struct DamagedLine {
    int line = 0;  // counted from 1
    std::string reason;
};
struct JournalContents {
    std::vector<Record> records;
    std::vector<DamagedLine> damaged;
};
// Every record of a journal's bytes; a damaged line (a write cut short, an
// edit) is reported and skipped, the rest still read. Blank lines are no
// records and no damage.
JournalContents ReadJournalText(const std::string& text);

// "YYYY-MM-DDThh:mm:ss" of a Julian Date (UT).
std::string JournalTime(double jd);

}  // namespace qnr::journal
