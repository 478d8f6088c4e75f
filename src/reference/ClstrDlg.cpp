/*
 * Checks the cluster dialog's fields into a request, queries the catalog for the stars around the
 * cluster, and turns them into a report whose rows can go to the hot list. Accept must succeed
 * before a query, because it fills the request's field box that QueryClusterStars reads. The query
 * refills only the ClusterStars list for the request's sort. Fill, FormatforHotList and EntireList
 * all read that same list by sort_, so report rows and list indices stay in the same order.
 */
#include "reference/ClstrDlg.h"

#include <algorithm>

#include "astro/StringUt.h"
#include "catalogs/SpType.h"
#include "catalogs/Star_Cat.h"

namespace qnr::reference {

namespace {

// A plus sign is added only for zero and above, so a B-V of zero prints with "+".
std::string SignedColour(Single v) { return (v >= 0 ? "+" : "") + FixedStr(v, 2); }

}  // namespace

void ClusterDialogModel::Refill(const ClusterRequest& r) {
    name = r.name;
    coords.Load(r.ra, r.dec);
    diameter = FixedStr(r.diameter, 1);
}

// coordsReadOnly is cleared so that an earlier "Use Telescope Coordinates" does not carry over
// into this showing.
void ClusterDialogModel::Activate(const ClusterRequest& r, bool editMode, bool telescopeTracking) {
    coordsReadOnly = false;
    coordBoxEnabled = telescopeTracking;
    Refill(r);
    // A zero limit, as in a request that was never accepted, shows as 20.0.
    magnitude = FixedStr(r.limits.LimitMag == 0 ? 20.0f : r.limits.LimitMag, 1);
    typeEnabled = editMode;
    // Outside Edit Mode the stored type is not lost from the request, but Accept writes typeIndex
    // back, so accepting saves the student listing.
    typeIndex = editMode ? r.listingType : ListingStudent;
    sortIndex = r.sort;
}

void ClusterDialogModel::UseTelescope(double ra, double dec) {
    coords.Load(ra, dec);
    coordsReadOnly = true;
}

// The checks run in order: diameter, magnitude, right ascension, declination. The first failure
// shows its message and returns false.
bool ClusterDialogModel::Accept(platform::Dialogs& dialogs, ClusterRequest& request) const {
    auto error = [&](const std::string& text) {
        dialogs.show(text, "Input Error!", platform::Icon::Error);
        return false;
    };
    const auto diam = FieldNumber(diameter);
    if (!diam) return error("Diameter is Invalid!");
    // Zero has its own message once the request holds the other fields.
    if (*diam < 0 || *diam > MaxClusterDiameter) return error(DiameterRangeText());
    const auto mag = FieldNumber(magnitude);
    if (!mag) return error("Magnitude Limit is Invalid!");
    const auto ra = coords.Ra();
    if (!ra) return error("Right Ascension is Invalid!");
    const auto dec = coords.Dec();
    if (!dec) return error("Declination is Invalid!");
    // Longer names are cut to ClusterNameLength characters.
    request.name = name.substr(0, ClusterNameLength);
    request.ra = *ra;
    request.dec = *dec;
    request.diameter = static_cast<Single>(*diam);
    if (request.diameter == 0) return error("Cluster Diameter is Zero!");
    request.listingType = static_cast<std::uint8_t>(typeIndex);
    request.sort = static_cast<std::uint8_t>(sortIndex);
    // The box reaches 1.1 diameters out; at a pole it takes every right ascension.
    request.limits = MakeFieldLimits(*ra, *dec, request.diameter * 1.1 / 60, static_cast<Single>(*mag));
    return true;
}

// Reset and Next move the list's own cursor, hence the const_cast. The final Reset leaves the
// cursor at the head for the next walk.
std::vector<FieldObject> ClusterStarList::Entries() const {
    auto& self = const_cast<ClusterStarList&>(*this);
    std::vector<FieldObject> out;
    self.Reset();
    while (const FieldObject* o = self.Next()) out.push_back(*o);
    self.Reset();
    return out;
}

bool InClusterListing(const FieldObject& star, double ra, double dec, double diameterArcmin) {
    // AngularDistance times 60 gives arcminutes. A star 0.25 away against a diameter of 20 is
    // kept, since 15 ≤ 20.
    return !star.bvAssigned && AngularDistance(star, dec, ra) * 60 <= diameterArcmin;
}

bool QueryClusterStars(platform::Services& services, const app::OptsRec& opts, const ClusterRequest& request,
                       ClusterStars& result) {
    // The list and faintestV are cleared before any step that can fail, so a failed query leaves
    // them empty.
    ClusterStarList& list = result.list(request.sort);
    list.RemoveAll();
    result.faintestV = -2.0f;
    GSCRgnsTblObj table(services, opts);
    if (!table.LoadTable()) return false;
    const RegionSelection selection = table.SelectRegions(request.limits);
    GSCFieldObj field(services, opts, table);
    field.objects.RemoveAll();
    // With no regions selected, no stars are read and the "No Stars Found" message follows.
    if (selection.count() > 0) field.ReadStars(request.limits, selection);
    const FieldLimits& f = request.limits;
    if (field.objects.IsEmpty()) {
        services.dialogs->show("Possible Error in Field Parameters:\r\n\r\nMinRA: " + FixedStr(f.MinRA, 6) + "\r\n" +
                                   "MaxRA: " + FixedStr(f.MaxRA, 6) + "\r\n" + "MinDec: " + FixedStr(f.MinDec, 5) +
                                   "\r\n" + "MaxDec: " + FixedStr(f.MaxDec, 5) + "\r\n" + "LimitMag: " +
                                   FixedStr(f.LimitMag, 3),
                               "No Stars Found in Field!", platform::Icon::Error);
        return false;
    }
    // If no star passes the listing test, the query still returns true, with an empty list and
    // faintestV left at -2.
    Single faintest = -2.0f;
    std::vector<FieldObject> listed;
    field.objects.Reset();
    while (const FieldObject* star = field.objects.Next()) {
        if (!InClusterListing(*star, request.ra, request.dec, request.diameter)) continue;
        listed.push_back(*star);
        faintest = std::max(faintest, star->V);
    }
    // A rich cluster lists thousands of stars: sorted first (stably, as the
    // list's own insertion would), each then goes in at the list's end.
    std::stable_sort(listed.begin(), listed.end(),
                     [&](const FieldObject& a, const FieldObject& b) { return list.Greater(b, a); });
    for (const FieldObject& star : listed) list.InsertSorted(star);
    result.faintestV = faintest;
    return true;
}

// Right ascension is rounded to tenths of a second and declination to whole arcseconds. The
// student listing ends after V.
std::string ClusterStarLine(const FieldObject& s, std::uint8_t listingType) {
    const AngleParts ra = SplitAngleRounded(s.ra, 1);
    const AngleParts dec = SplitAngleRounded(s.dec, 0);
    std::string line = PadRight(s.name, 18);
    line += ZeroPadded(ra.whole, 2) + " " + ZeroPadded(ra.minutes, 2) + " " + PadLeft(FixedStr(ra.seconds, 1), 4, '0') +
            "   ";
    // The sign comes from s.dec itself, not from the split parts.
    line += std::string(s.dec < 0 ? "-" : "+") + ZeroPadded(dec.whole, 2) + " " + ZeroPadded(dec.minutes, 2) + " " +
            PadLeft(FixedStr(dec.seconds, 0), 2, '0') + "   ";
    line += PadLeft(FixedStr(s.V, 2), 5, ' ') + "  ";
    if (listingType != ListingInstructor) return line;
    line += s.bvAssigned ? std::string(9, ' ') : SignedColour(s.BV) + "  ";
    line += s.ubAssigned ? std::string(7, ' ') : SignedColour(s.UB) + "  ";
    // The spectral type is printed only when neither its class nor its luminosity was assigned.
    if (!s.classAssigned && !s.luminosityAssigned) line += SpTypeText(s.spType);
    return line;
}

ClusterReport::ClusterReport(platform::Services& services, const app::OptsRec& opts, ClusterStars& stars)
    : ObjectListReport(services, opts), stars_(stars) {}

void ClusterReport::Fill(const ClusterRequest& request) {
    SetCaption("Zarn Cluster Data");
    SetReportName(request.name);
    name_ = request.name;
    sort_ = request.sort;
    const std::vector<FieldObject> shown = stars_.list(sort_).Entries();
    const bool instructor = request.listingType == ListingInstructor;
    std::vector<std::string> lines;
    lines.push_back("Cluster Name/ID: " + request.name);
    lines.push_back(std::to_string(shown.size()) + " Stars to magnitude " + FixedStr(stars_.faintestV, 2));
    lines.push_back("Positions are J2000.0");
    lines.push_back(sort_ == SortByRA ? "List sorted by Right Ascension." : "List sorted by apparent magnitude (V).");
    lines.push_back("");
    if (instructor) {
        lines.push_back("All stars listed have valid V and B-V.");
        lines.push_back("Assigned colors and spectral types do not appear.");
        lines.push_back("");
    }
    lines.push_back(std::string("Name/ID           Right Ascn. Declination    V") +
                    (instructor ? "     B-V    U-B    Sp     " : ""));
    lines.push_back("                  Hr Mn Sec     \xB0  '  \"");
    // The range of data rows handed to SetReport starts at the first star's line. With instructor
    // notes that is 10, otherwise 7. With no stars, last is first − 1.
    const int first = static_cast<int>(lines.size());
    for (const FieldObject& s : shown) lines.push_back(ClusterStarLine(s, request.listingType));
    SetReport(std::move(lines), first, static_cast<int>(first + shown.size()) - 1);
}

bool ClusterReport::FormatforHotList(int index, observatory::ObjctDat& entry) {
    // The index counts in the report's order. An out-of-range index gives no star, and the method
    // returns false.
    const FieldObject* star = stars_.list(sort_).ItemAt(index);
    if (!star) return false;
    entry.identifier = star->name;
    entry.ra = star->ra;
    entry.dec = star->dec;
    entry.comment.clear();
    return true;
}

void ClusterReport::EntireList() {
    // Nothing happens without an attached hot list, or when StartNewList declines the new list.
    if (!hotList_) return;
    const std::string name = TrimRight(name_);
    if (!hotList_->StartNewList(HotListNameOf(name))) return;
    for (const FieldObject& s : stars_.list(sort_).Entries()) hotList_->Add({s.name, s.ra, s.dec, ""});
    services_.dialogs->show("All stars from cluster " + name + " placed in Hot List", "New Hot List Created",
                            platform::Icon::Information);
}

}  // namespace qnr::reference
