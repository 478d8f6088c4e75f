#pragma once
// The instructor's marking of a class: every group's user folder, its journal
// and its saved results files, each recorded value against the answer key the
// instruments' own code gives for the catalog object the journal names.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/Plot.h"
#include "analysis/Zams.h"
#include "astro/Types.h"
#include "catalogs/FieldObject.h"
#include "journal/Record.h"
#include "platform/Services.h"

namespace qnr::app { struct OptsRec; }
namespace qnr { class SkyCatalogs; }
namespace qnr::radio { class PlsrList; struct PulsarRecord; }
namespace qnr::reference { struct ClusterEntry; }

namespace qnr::journal {

// How far a value may lie from its key and still be right.
struct Tolerances {
    // Magnitudes: this many expected counting errors, but never less than the floor.
    double photometrySigma = 3;
    double photometryFloor = 0.05;
    // Spectral types: subclasses either way (across class borders: B9 to A1 is 2).
    int subclasses = 2;
    // Z: absolute plus relative to the catalog z.
    double zAbsolute = 0.002;
    double zRelative = 0.03;
    // Pulse times: this many sample intervals plus half the catalog pulse width.
    double pulsarSamples = 3;
    // A cluster's distance modulus from the group's B and V: this many of
    // the fit's own errors, but never less than the floor.
    double clusterSigma = 3;
    double clusterFloor = 0.15;
};
// "name = value" lines (# starts a comment); the error names the bad line.
struct ToleranceRead {
    Tolerances tolerances;
    std::string error;
};
ToleranceRead ParseTolerances(const std::string& text, Tolerances start = {});

enum class Mark { Right, Wrong, Unidentifiable, NoKey };
const char* MarkName(Mark mark);  // right, wrong, unidentifiable, no-key

struct MarkedValue {
    std::string kind;      // the journal's record kind, or "results" for a line no record accounts for
    std::string id;        // as the group recorded it
    std::string object;    // the catalog name (empty when unknown)
    std::string quantity;  // "V", "sp_type", "z", ...
    std::string value;     // as recorded
    std::string key;       // the answer key
    Mark mark = Mark::NoKey;
    double deviation = 0;  // value - key in `unit`s (sigma, subclasses, tolerance)
    std::string unit;
    double inTolerances = 0;  // value - key over the tolerance: right within +-1
    std::string tolerance;
    std::string where;     // the file or journal line it came from
};

// A cluster's distance modulus as the analysis window's ZAMS fit gives it
// from the group's B and V of its stars, against the same fit of the same
// stars' catalog magnitudes.
struct ClusterModulus {
    std::string cluster;  // the cluster list's name
    int stars = 0;        // of the group with B and V in the cluster's listing
    std::optional<double> modulus, error;  // the group's fit (true modulus, E(B-V) held at 0)
    std::optional<double> key, keyError;   // the catalog's
    std::size_t value = 0;  // its entry in the group's values
};

// A diagram the group's values allow, as the analysis window draws it.
struct GroupDiagram {
    std::string caption;
    analysis::Plot plot;
};

struct GroupReport {
    std::string name;
    std::string folder;
    bool journalFound = false;
    int records = 0;
    int damagedLines = 0;
    std::vector<MarkedValue> values;
    std::vector<std::string> problems;  // unreadable files, damaged lines, a missing journal
    std::vector<ClusterModulus> clusters;
    std::vector<GroupDiagram> diagrams;
    int Count(Mark mark) const;
};

struct ClassReport {
    std::string folder;
    Tolerances tolerances;
    std::vector<GroupReport> groups;
    int Count(Mark mark) const;
    int values() const;
};

// The answer keys on the data tree: the catalog object a record names,
// found in the telescope's field at the record's pointing as the instrument
// found it; results are kept per pointing, since a class observes the same
// few objects.
class AnswerKeys {
public:
    AnswerKeys(platform::Services& services, const app::OptsRec& opts);
    ~AnswerKeys();
    // The catalog object of a record with a pointing, time and object name.
    std::optional<FieldObject> Object(const Record& record);
    // The telescope's base magnitude (the photometer's zero point).
    Extended BaseMagnitude(int telescope) const;
    const app::OptsRec& opts() const { return opts_; }
    // The pulsar catalog's entry of a name ("J0332+5434"); null when none.
    const radio::PulsarRecord* Pulsar(const std::string& name);
    // The cluster list the cluster tools read (with the whole sky's when the
    // option is on); empty when there is none.
    const std::vector<reference::ClusterEntry>& Clusters();
    // The program folder's ZAMS table the analysis window fits.
    const std::optional<analysis::ZamsTable>& Zams();

private:
    platform::Services& services_;
    const app::OptsRec& opts_;
    std::unique_ptr<SkyCatalogs> sky_;
    std::map<std::string, std::optional<FieldObject>> found_;
    std::unique_ptr<radio::PlsrList> pulsars_;
    std::optional<std::vector<reference::ClusterEntry>> clusters_;
    std::optional<std::optional<analysis::ZamsTable>> zams_;
};

// A class folder: its subfolders are the groups; a folder that holds a
// journal itself is marked as one group.
ClassReport GradeClass(platform::FileSystem& files, const std::string& classFolder, AnswerKeys& keys,
                       const Tolerances& tolerances);
GroupReport GradeGroup(platform::FileSystem& files, const std::string& folder, const std::string& name,
                       AnswerKeys& keys, const Tolerances& tolerances);

// The report forms: "key = value" blocks, one CSV row per value, one HTML page.
std::string GradeText(const ClassReport& report);
std::string GradeCsv(const ClassReport& report);
std::string GradeHtml(const ClassReport& report);

}  // namespace qnr::journal
