/*
 * Reads a file of fixed-size orbit records, turns each record into a solar body, and builds the
 * list of asteroids observable at a chosen date, plus the text reports for that list and for one
 * entry's elements. ComputeList must run first: it clears earlier results, sets the date, picks
 * the notes layout from the file name, and inserts into observable the bodies that pass the
 * magnitude limit and are near-Earth or near opposition. ComputeInField, Report, Elements and
 * FormatForHotList then read that list. Report and Elements also use the file type ComputeList
 * saved, to choose which note bytes and legends apply.
 */
#include "catalogs/AstFlDlg.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/Options.h"
#include "astro/Coords.h"
#include "astro/StringUt.h"
#include "astro/Sun.h"
#include "catalogs/RecordCodec.h"
#include "platform/FileSystem.h"
#include "platform/Services.h"

namespace qnr {

namespace {

// A generic lambda, so one visitor drives both encoding and decoding of the OrbitRecord fields.
auto OrbitVisit = [](auto& v, OrbitRecord& r) { VisitOrbitRecord(v, r); };

// Writes s into line from 1-based column col, lengthening the line if needed.
void Put(std::string& line, std::size_t col, const std::string& s) {
    // With col 5 and "abc" the text goes to indexes 4 to 6, and a shorter line is first padded
    // with spaces to length 7.
    const std::size_t at = col - 1;
    if (line.size() < at + s.size()) line.resize(at + s.size(), ' ');
    line.replace(at, s.size(), s);
}

// Fields from columns 1, 23 and 45; a longer field pushes the next one on
// rather than being overwritten by it.
std::string Columns(std::initializer_list<std::string> fields) {
    std::string line;
    std::size_t col = 0;
    for (const std::string& f : fields) {
        // Pads only up to the next 22-column stop; if the previous field already ran past it,
        // nothing is padded, so a 30-character first field starts the second at index 30 rather
        // than 22.
        if (line.size() < col) line.resize(col, ' ');
        line += f;
        col += 22;
    }
    return line;
}

std::string Spaces(std::size_t n) { return std::string(n, ' '); }


// "2004/01/01.5": the UT date and the day fraction to one decimal, cut.
std::string DateWithFraction(Extended jd) {
    // The day number counts from JulianDateOfDayZero; the fraction is formatted to five decimals
    // so that rounding up to a whole day can be caught.
    const Extended dayNumber = jd - JulianDateOfDayZero;
    Extended whole = std::floor(dayNumber);
    std::string frac = FixedStr(dayNumber - whole, 5);
    if (frac[0] == '1') {  // 0.999995 and above shows as the next day's .0
        whole += 1;
        frac = FixedStr(0, 5);
    }
    // Drops the leading digit and then the last four decimals, so "0.54321" becomes ".54321" and
    // then ".5", which cuts rather than rounds.
    frac.erase(0, 1);
    frac.resize(frac.size() - 4);
    const CalendarDate d = DecodeDate(static_cast<double>(whole));
    std::string year = std::to_string(d.year);
    while (year.size() < 4) year = "0" + year;
    return year + "/" + ZeroPadded(d.month, 2) + "/" + ZeroPadded(d.day, 2) + frac;
}

std::string Degrees(Extended radians) { return TrimFixedStr(radians * RadToDeg, 5) + " deg"; }

// Codes 0 to 3 name the standard equinoxes; every other value is reported as true of date.
const char* EquinoxText(std::uint8_t equinoxClass) {
    switch (equinoxClass) {
        case 0: return "B1900.0";
        case 1: return "B1950.0";
        case 2: return "J2000.0";
        case 3: return "J2050.0";
        default: return "True of Date";
    }
}

const char* const AtenText = "Aten Group Asteriod (a < 1.0 AU).";
const char* const ApolloText = "Apollo Group Asteroid (a > 1.0 AU; 0 < q < 1.0).";
const char* const AmorText = "Amor Group Asteroid (a > 1.0167 AU; 1.0167 < q < 1.3).";

struct Bit {
    int value;
    const char* text;
};

// ElementsLines adds the text of every entry whose bit is set in the note byte, so one record can
// get several lines from one table.
const Bit AstCrossing[] = {{1, AtenText}, {2, ApolloText}, {4, AmorText},
                           {8, "Crosses Mars Orbit (1.3 < q < 1.6660 AU)."}, {16, "Crosses Outer-Planet Orbit."}};
const Bit AstComputation[] = {
    {1, "Orbit derived from uncertainly (erroneously?) linked observations."},
    {2, "Eccentricity assumed."},
    {4, "Eccentricity and semi-major axis assumed."},
    {8, "Omitted observations have degraded OQP by more than 0.1."},
    {16, "OQP degrades by more than 0.1 if unsubstantiated observations omitted."},
    {32, "Orbit derived from data containing observations not in MPC files."},
    {64, "H is unknown.  H = 14 assumed."},
    {128, "Asteroid sought, but not found."}};
// Indexed by the critical-list note value minus one, for values 1 to 6.
const char* const AstCriticalList[] = {"Lost Asteroid!", "Observed at Only Two Apparitions!",
                                       "Observed at Only Three Apparitions!", "Last Observed More Than 10 Years Ago!",
                                       "Observed Only 1 Night in Last 10 Years!", "Poorly Observed Asteroid!"};
// Matched by equality rather than as bits, because values such as 3, 9 and 10 share bits with
// other entries.
const Bit MpcGroups[] = {{2, AtenText},
                         {3, ApolloText},
                         {4, AmorText},
                         {8, "Hilda Group Asteroid (3.7 < a < 4.2)."},
                         {9, "Jupiter Trojan (5.05 < a < 5.40)."},
                         {10, "Centaur Object."},
                         {14, "Plutino Object."},
                         {15, "Other Resonant TNO."},
                         {16, "Cubewano Object."},
                         {17, "Scattered Disk Object."}};
const Bit MpcCritical[] = {{32, "1-opposition object seen at earlier opposition."},
                           {64, "MPC Critical List Numbered Asteroid!"},
                           {128, "Potentially Hazardous Asteroid (PHA)!"}};
const Bit MpcComputation[] = {{2, "Eccentricity assumed."}, {64, "H is unknown.  H = 14 assumed."}};

// Legends of the list report: "" ends a group (an 80-space line follows).
const char* const AstLegend[] = {
    "   (1)  Planet-Crossing Asteroids",
    "        1: Aten Group Asteriod (a < 1.0 AU).",
    "        2: Apollo Group Asteroid (a > 1.0 AU; 0 < q < 1.0).",
    "        4: Amor Group Asteroid (a > 1.0167 AU; 1.0167 < q < 1.3).",
    "        8: Crosses Mars Orbit (1.3 < q < 1.6660 AU).",
    "       16: Crosses Outer-Planet Orbit",
    "        n: Crosses Inner- and Outer-Planet Orbit",
    "",
    "   (2)  Orbit Computation Notes",
    "        1: Orbit derived from uncertainly (erroneously?) linked observations.",
    "        2: Eccentricity assumed.",
    "        4: Eccentricity and semi-major axis assumed.",
    "        8: Omitted observations have degraded OQP by more than 0.1.",
    "       16: OQP degrades by more than 0.1 if unsubstantiated observations omitted.",
    "       32: Orbit derived from data containing observations not in MPC files.",
    "       64: H is unknown.  H = 14 assumed.",
    "      128: Asteroid sought, but not found.",
    "        n: Sum of Preceding Entries",
    "",
    "   (3)  MPC Critical-List Numbered Asteroids",
    "        1: Lost Asteroid.",
    "        2: Observed at Only Two Apparitions.",
    "        3: Observed at Only Three Apparitions.",
    "        4: Last Observed More Than 10 Years Ago.",
    "        5: Observed Only 1 Night in Last 10 Years.",
    "        6: Poorly Observed Asteroid.",
    "        7: Absolute Magnitude Poorly Known.",
    "",
    "   (4)  Importance of Additional/Frequent Observations (10=Highest)",
};
const char* const MpcLegend[] = {
    "   (1) Orbit Group/Zone",
    "        2: Aten Group Asteriod (a < 1.0 AU).",
    "        3: Apollo Group Asteroid (a > 1.0 AU; 0 < q < 1.0).",
    "        4: Amor Group Asteroid (a > 1.0167 AU; 1.0167 < q < 1.3).",
    "        8: Hilda Group Asteroid (3.7 < a < 4.2).",
    "        9: Jupiter Trojan (5.05 < a < 5.40).",
    "       10: Centaur Object.",
    "       14: Plutino Object.",
    "       15: Other Resonant TNO.",
    "       16: Cubewano Object.",
    "       17: Scattered Disk Object.",
    "",
    "   (2) Orbit Computation Notes",
    "        2: Eccentricity assumed.",
    "       64: H is unknown.  H = 14 assumed.",
    "",
    "   (3) Critical List",
    "       32: 1-opposition object seen at earlier opposition.",
    "       64: MPC Critical List Numbered Asteroid!",
    "      128: Potentially Hazardous Asteroid (PHA)!",
    "",
    "   (4) Orbital Uncertainty Parameter (U)",
    "        1: Well-Determined Orbit",
    "       10: Highest Orbit Uncertainty",
};

// The four note bytes a report line shows, by file type.
std::array<std::size_t, 4> ReportedNotes(int fileType) {
    // AST files use the planet-crossing flags and the critical-list number in two of the slots;
    // every other type, OrbitNoList included, gets the MPC layout.
    if (fileType == OrbitNotesAST) return {NoteCrossing, NoteComputation, NoteCriticalList, NoteImportance};
    return {NoteGroup, NoteComputation, NoteCritical, NoteImportance};
}

}  // namespace

Bytes EncodeOrbitFile(const std::vector<OrbitRecord>& records) { return EncodeRecords(records, OrbitVisit); }

std::vector<OrbitRecord> DecodeOrbitFile(const Bytes& bytes) {
    return DecodeRecords<OrbitRecord>(bytes, OrbitRecordSize, OrbitVisit);
}

// Returns nullopt when the geocentric solve fails; otherwise the place is converted to equatorial
// and precessed to J2000.0, unlike ComputeList, which keeps coordinates of date; right ascension
// is radians times 12/pi in hours.
std::optional<AsteroidPlace> AsteroidPlaceAt(SolarBody& body, Extended jd) {
    const BodyPlace place = GeocentricPosition(body, jd);
    if (!place.ok) return std::nullopt;
    AsteroidPlace p;
    p.magnitude = Magnitude(body, jd);
    p.distanceAU = place.distance;
    SkyPosition eq;
    EclipticToEquatorial(eq, place.position);
    PrecessEquatorial(eq, EpochJ2000, JD_J2000);
    p.ra = static_cast<double>(NormalizeHours(eq.first * 12 / Pi));
    p.dec = static_cast<double>(eq.second * RadToDeg);
    return p;
}

StateVector StateOf(const OrbitRecord& r) {
    StateVector s;
    s.name = r.name;
    s.time = r.epoch;
    s.position = r.position;
    s.velocity = r.velocity;
    s.centralBody = r.centralBody;
    s.designation = r.number;
    // Kind, frame and equinox are copied from the record, so elements derived from this state keep
    // the record's own reference frame.
    SetPosition(s.header, r.kind, r.frame, r.equinoxCode, r.equinoxJD);
    return s;
}

MagnitudeParameters MagnitudeOf(const OrbitRecord& r) { return {r.magnitudeType, r.H, r.G}; }

std::string AsteroidName(const OrbitRecord& r) {
    const std::string number = TrimBlanks(r.number);
    // A blank number gives just the name; otherwise number "  433" and name "Eros" give "(433)
    // Eros", and trailing blanks are removed in both cases.
    return TrimRight(number.empty() ? r.name : "(" + number + ") " + r.name);
}

int OrbitFileType(const std::string& fileName) {
    std::string upper = fileName;
    // Matching ignores case; the AST pattern is tested first, so a name containing both patterns
    // gets the AST layout.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.find("QNRA_AST") != std::string::npos) return OrbitNotesAST;
    if (upper.find("QNRA_MPC") != std::string::npos) return OrbitNotesMPC;
    return OrbitNoList;
}

// Near-Earth means group 2, 3 or 4 in MPC files, or a crossing value of exactly 1, 2 or 4 in AST
// files, so a combined value such as 3 does not count; other files have none.
bool IsNearEarth(const OrbitRecord& r, int fileType) {
    if (fileType == OrbitNotesMPC) {
        const int g = r.notes[NoteGroup];
        return g == 2 || g == 3 || g == 4;
    }
    if (fileType == OrbitNotesAST) {
        const int c = r.notes[NoteCrossing];
        return c == 1 || c == 2 || c == 4;
    }
    return false;
}

std::optional<int> ReportText::EntryOfLine(int line) const {
    // Maps a report line to a 0-based entry index; firstEntryLine stays negative when the report
    // listed no entries, so every line then maps to nothing.
    if (firstEntryLine < 0 || line < firstEntryLine || line > lastEntryLine) return std::nullopt;
    return line - firstEntryLine;
}

bool OppositionWindow::Contains(double ra) const {
    // A window that wraps past 0 h has low at or above high, and RA then matches at either end;
    // low 23.5 with high 1.5 accepts 23.8 and 0.4 but not 12.
    if (low >= high) return ra >= low || ra <= high;
    return low <= ra && ra <= high;
}

OppositionWindow OppositionWindowAt(Extended jd) {
    Sun sun;
    sun.mode = SunApparent;
    SunPlace place = SunPosition(sun, jd);
    // Adding pi to the Sun's apparent longitude gives the opposite point on the ecliptic; its
    // right ascension is alpha0.
    place.position.second += Pi;
    SkyPosition eq;
    EclipticToEquatorial(eq, place.position);
    const double alpha0 = static_cast<double>(NormalizeHours(eq.first * 12 / Pi));
    OppositionWindow w;
    w.low = alpha0 - 1;
    // The window is alpha0 plus or minus one hour, wrapped into 24 hours; alpha0 0.5 gives low
    // 23.5 and high 1.5, a low of exactly 0 becomes 24, and a high of exactly 24 becomes 0.
    if (w.low <= 0) w.low += 24;
    w.high = alpha0 + 1;
    if (w.high >= 24) w.high -= 24;
    return w;
}

TOrbitList::TOrbitList(platform::Services& services, const app::OptsRec& opts) : services_(services), opts_(opts) {}

std::string TOrbitList::OrbitFilePath() const {
    std::string path = opts_.orbitFile;
    // A relative name is taken under the program folder, while a path starting with '/' is left as
    // it is; the file service then resolves the result.
    if (!path.empty() && path[0] != '/') path = opts_.programFolder + path;
    return services_.files->resolve(path);
}

bool TOrbitList::ComputeList(double d) {
    // All results of a previous run are cleared before any early return, so a failed run leaves an
    // empty list with zero counts.
    nearEarthCount = 0;
    oppositionCount = 0;
    inFieldComputed = false;
    inField.RemoveAll();
    observable.RemoveAll();
    fileType_ = OrbitFileType(opts_.orbitFile);
    if (fileType_ == OrbitNoList) return false;

    // Zone hours become a day fraction; d is a local day number, turned into a Julian Date below.
    date.zone = static_cast<Extended>(opts_.zoneHours) / 24;
    date.SetDayNumber(d);
    const Extended jd = date.JulianDate();
    const OppositionWindow window = OppositionWindowAt(jd);

    const std::string path = OrbitFilePath();
    // The read is capped at 2^30 bytes; a nonzero code shows an error dialog with the path and the
    // error text, and the list stays empty.
    platform::ReadResult file = services_.files->readFile(path, std::size_t{1} << 30);
    if (file.code != 0) {
        services_.dialogs->show("Unable to Open Orbital Elements File.\r\nFilename: " + path + "\r\n" + "\r\n" +
                                    IOErrorText(file.code),
                                "File Error", platform::Icon::Error);
        return false;
    }

    // Integer division ignores trailing bytes too few for a full record.
    const std::size_t count = file.bytes.size() / OrbitRecordSize;
    for (std::size_t i = 0; i < count; ++i) {
        OrbitListEntry entry;
        entry.record = DecodeOne<OrbitRecord>(file.bytes.data() + i * OrbitRecordSize, OrbitRecordSize, OrbitVisit);
        // Every body is computed as astrometric whatever the options say.
        SolarBody body = MakeSolarBody(StateOf(entry.record), KindAstrometric, MagnitudeOf(entry.record),
                                       services_.dialogs);
        BodyPlace place = GeocentricPosition(body, jd);
        if (!place.ok) continue;  // the solver's message was shown; the body has no place
        const Extended m = Magnitude(body, jd);
        // Written as a negated less-or-equal so that a NaN magnitude is also dropped.
        if (!(m <= static_cast<Extended>(selection.limitingMagnitude))) continue;
        SkyPosition eq;
        EclipticToEquatorial(eq, place.position);
        entry.ra = static_cast<double>(NormalizeHours(eq.first * 12 / Pi));
        entry.dec = static_cast<double>(eq.second * RadToDeg);
        entry.magnitude = static_cast<Single>(m);
        entry.delta = static_cast<Single>(place.distance);
        // Near-Earth asteroids are kept wherever they are in the sky, others only inside the
        // opposition window; each kept entry raises exactly one of the two counts.
        if (IsNearEarth(entry.record, fileType_)) {
            ++nearEarthCount;
        } else if (window.Contains(entry.ra)) {
            ++oppositionCount;
        } else {
            continue;
        }
        observable.InsertSorted(entry);
    }
    // Rewinds the cursor, so the next walk starts from the first entry.
    observable.Reset();
    return true;
}

// Copies into inField, in list order, the observable entries inside fieldLimits, appending each at
// the end; both cursors are rewound, and inFieldComputed stays set until ComputeList clears it.
void TOrbitList::ComputeInField() {
    inField.RemoveAll();
    const FieldLimits& f = fieldLimits;
    observable.Reset();
    while (OrbitListEntry* e = observable.Next()) {
        if (!InRARange(f, e->ra) || e->dec < f.MinDec || e->dec > f.MaxDec || e->magnitude > f.LimitMag) continue;
        inField.GoLast();
        inField.InsertAfterCurrent(*e);
    }
    observable.Reset();
    inField.Reset();
    inFieldComputed = true;
}

std::string AsteroidReportLine(const OrbitListEntry& e, int fileType) {
    // Fixed columns: name at 1, RA at 26, dec at 39, magnitude at 52, distance at 58, then the
    // four note fields; the 67 spaces keep later columns in place when a field is left empty.
    std::string line = Spaces(67);
    // Longer names are cut so that they never run under the coordinates.
    std::string name = AsteroidName(e.record);
    if (name.size() > 24) name.resize(24);
    Put(line, 1, name);
    Put(line, 26, HMSStr(e.ra, 2, false));
    Put(line, 39, DMSStr(e.dec, 1, false));
    // A zero magnitude leaves the column blank; any other value is zero-padded to four characters,
    // so 9.5 shows as 09.5.
    if (e.magnitude != 0) {
        std::string m = FixedStr(e.magnitude, 1);
        while (m.size() < 4) m = "0" + m;
        Put(line, 52, m);
    }
    std::string delta = FixedStr(e.delta, 5);
    // Distances below 10 AU get one leading space, so the decimal point lines up with two-digit
    // distances.
    if (e.delta < 10) delta = " " + delta;
    Put(line, 58, delta);
    const auto notes = ReportedNotes(fileType);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const int v = e.record.notes[notes[i]];
        // Each note is right-aligned in three characters and joined by '|', with zero shown blank;
        // the values 4, 0, 2, 7 give "  4|   |  2|  7".
        std::string f = v == 0 ? "   " : std::to_string(v);
        while (f.size() < 3) f = " " + f;
        if (i > 0) line += "|";
        line += f;
    }
    return line;
}

ReportText TOrbitList::Report() {
    ReportText r;
    r.caption = "Current Observable Asteroids";
    r.reportName = "Observable Asteroids";
    auto& L = r.lines;
    const std::string blank = Spaces(80);
    L.push_back(blank);
    L.push_back("Observation Date: " + date.FullDateStr());
    L.push_back("Local Time: " + date.local.TimeStr(0, ":", ":", "") + " " + opts_.zoneName);
    L.push_back("Julian Date: " + date.JulianDateStr(6));
    L.push_back("Limiting Magnitude: m <= " + FixedStr(selection.limitingMagnitude, 2));
    L.push_back(blank);
    L.push_back("Near-Earth Asteroids (Aten, Apollo & Amor Groups): " + std::to_string(nearEarthCount));
    L.push_back("Asteriods Near Opposition: " + std::to_string(oppositionCount));
    L.push_back("Total Observable Asteroids: " + std::to_string(observable.Count()));
    L.push_back(blank);
    L.push_back("Double-Click Entry for Orbital Elements, Notes");
    L.push_back(blank);
    L.push_back("                         Right Ascn.  Declination  App.  Distance  Notes(*)");
    std::string header = "Object Name              Hr Mn Sec     d  '  \"     Mag     (AU)    (1) (2) (3) (4)";
    header[39] = '\xB0';
    L.push_back(header);

    ObservableAsteroids& list = observable;
    // The current cursor position is saved and restored after the walk, so building the report
    // leaves the selection where it was.
    const int cursor = list.CurrentIndex();
    list.Reset();
    while (const OrbitListEntry* e = list.Next()) {
        // These bounds let EntryOfLine map a line of the report back to an entry index.
        if (r.firstEntryLine < 0) r.firstEntryLine = static_cast<int>(L.size());
        r.lastEntryLine = static_cast<int>(L.size());
        L.push_back(AsteroidReportLine(*e, fileType_));
    }
    list.Reset();
    if (cursor >= 0) list.ItemAt(cursor);

    L.push_back(blank);
    L.push_back("*Notes:");
    L.push_back(blank);
    // Empty legend strings become 80-space lines; AST files get the AST legend and all others the
    // MPC one.
    if (fileType_ == OrbitNotesAST)
        for (const char* s : AstLegend) L.push_back(*s ? std::string(s) : blank);
    else
        for (const char* s : MpcLegend) L.push_back(*s ? std::string(s) : blank);
    return r;
}

std::vector<std::string> ElementsLines(const OrbitRecord& record, int fileType) {
    // The elements are recomputed from the record's state vector on each call rather than taken
    // from the list entry.
    const OrbitElements el = ElementsFromState(StateOf(record));
    std::vector<std::string> L;
    L.push_back(Spaces(65));
    L.push_back("Body: " + AsteroidName(record));
    L.push_back(Spaces(65));
    L.push_back(Columns({std::string("Reference: ") + EquinoxText(el.equinoxClass),
                         "Epoch: " + DateWithFraction(el.epoch) + " TDT  (" + FixedStr(el.epoch, 1) + ")"}));
    // a and q are in km and are divided by KmPerAU for display in AU.
    L.push_back(Columns({"a: " + TrimFixedStr(el.a / KmPerAU, 7) + " AU", "q: " + TrimFixedStr(el.q / KmPerAU, 7) + " AU",
                         "e: " + TrimFixedStr(el.e, 7)}));
    L.push_back(Columns({"Incl: " + Degrees(el.i), "Node: " + Degrees(el.node), "Peri: " + Degrees(el.peri)}));
    L.push_back(Columns({"Lng P: " + Degrees(LongitudeOfPerihelion(el)), "L: " + Degrees(MeanLongitude(el)),
                         "M: " + Degrees(el.M)}));
    L.push_back(Columns({"P: " + TrimFixedStr(PeriodYears(el), 2) + " years",
                         "T: " + DateWithFraction(el.T) + " TDT  (" + FixedStr(el.T, 5) + ")"}));
    // H and G are shown only for the asteroid magnitude type.
    if (record.magnitudeType == MagnitudeAsteroid)
        L.push_back(Columns({"H: " + FixedStr(record.H, 2), "G: " + FixedStr(record.G, 2)}));

    const auto& n = record.notes;
    std::vector<std::string> notes;
    auto bits = [&](int value, const auto& table) {
        for (const Bit& b : table)
            if (value & b.value) notes.push_back(b.text);
    };
    bool any = false;
    // any checks the same four note bytes the report shows; the heading is added only when one of
    // them is nonzero, even if no table text matched.
    for (std::size_t i : ReportedNotes(fileType)) any = any || n[i] != 0;
    if (fileType == OrbitNotesAST) {
        bits(n[NoteCrossing], AstCrossing);
        bits(n[NoteComputation], AstComputation);
        const int critical = n[NoteCriticalList];
        // Values 1 to 6 index AstCriticalList, 7 has its own text, and any other value adds
        // nothing.
        if (critical >= 1 && critical <= 6)
            notes.push_back(std::string("MPC Critical List - ") + AstCriticalList[critical - 1]);
        else if (critical == 7)
            notes.push_back("Absolute Magnitude Poorly Known.");
        if (n[NoteImportance] > 0)
            notes.push_back("Importance of Additional/Frequent Observations: " + std::to_string(n[NoteImportance]));
    } else {
        for (const Bit& b : MpcGroups)
            if (n[NoteGroup] == b.value) notes.push_back(b.text);
        bits(n[NoteCritical], MpcCritical);
        bits(n[NoteComputation], MpcComputation);
        // MPC uncertainty values of 2 or less are not listed, while the AST importance is listed
        // whenever it is positive.
        if (n[NoteImportance] > 2)
            notes.push_back("Orbital Uncertainty Parameter (U) = " + std::to_string(n[NoteImportance]));
    }
    if (any) {
        L.push_back("");
        L.push_back("*** Orbit Notes ***");
        L.insert(L.end(), notes.begin(), notes.end());
    }
    return L;
}

std::optional<ReportText> TOrbitList::Elements(int index) {
    // index counts observable entries, as EntryOfLine gives it; when ItemAt finds no entry,
    // nullopt is returned.
    const OrbitListEntry* e = observable.ItemAt(index);
    if (!e) return std::nullopt;
    ReportText r;
    r.caption = "Osculating Orbital Elements";
    r.reportName = AsteroidName(e->record);
    r.lines = ElementsLines(e->record, fileType_);
    return r;
}

std::optional<HotListTarget> TOrbitList::FormatForHotList(int index) {
    const OrbitListEntry* e = observable.ItemAt(index);
    if (!e) return std::nullopt;
    HotListTarget t;
    t.name = AsteroidName(e->record);
    // Names are cut to 24 characters, the same limit the report line uses; kind is always set to 0
    // here.
    if (t.name.size() > 24) t.name.resize(24);
    t.ra = e->ra;
    t.dec = e->dec;
    t.kind = 0;
    return t;
}

}  // namespace qnr
