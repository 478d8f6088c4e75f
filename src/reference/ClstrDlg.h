#pragma once
// The cluster star list: the request ("Cluster Data Parameters" without its
// window), the query of the instrument catalog around the cluster's centre
// and the report of the stars with measured colours, by V or by right
// ascension, that can go to the hot list.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "astro/LinkLst.h"
#include "catalogs/FieldObject.h"
#include "catalogs/ObjctLst.h"
#include "platform/Services.h"
#include "reference/ClstrLst.h"

namespace qnr::reference {

inline constexpr std::uint8_t ListingInstructor = 0;
inline constexpr std::uint8_t ListingStudent = 1;
inline constexpr std::uint8_t SortByV = 0;
inline constexpr std::uint8_t SortByRA = 1;

// Kept for the run, so the dialog shows the last values.
struct ClusterRequest {
    std::string name;
    double ra = 0;
    double dec = 0;
    Single diameter = 0;  // arcminutes
    std::uint8_t listingType = ListingInstructor;
    std::uint8_t sort = SortByV;
    FieldLimits limits{0, 0, 0, 0, 0.0f};
};

// "Cluster Data Parameters" without its window.
class ClusterDialogModel {
public:
    // Fills the fields from the request. The listing type is the stored one
    // (and may be changed) only in Edit Mode; otherwise the student listing.
    void Activate(const ClusterRequest& request, bool editMode, bool telescopeTracking);
    // "Use Telescope Coordinates" checked: the fields from the pointing, read-only.
    void UseTelescope(double ra, double dec);
    // Name, centre and diameter refilled from the request (Get Selection Data).
    void Refill(const ClusterRequest& request);
    // The field check: false after the "Input Error!" message; else the
    // request holds the fields and the field box of the query.
    bool Accept(platform::Dialogs& dialogs, ClusterRequest& request) const;

    std::string name, diameter, magnitude;
    CoordinateFields coords;
    int typeIndex = ListingStudent;
    int sortIndex = SortByV;
    bool typeEnabled = false;
    bool coordBoxEnabled = false;
    bool coordsReadOnly = false;
};

// A star list of the query, Greater by V or by right ascension.
class ClusterStarList final : public SortableLinkList<FieldObject> {
public:
    explicit ClusterStarList(std::uint8_t sort) : sort_(sort) {}
    bool Greater(const FieldObject& a, const FieldObject& b) const override {
        return sort_ == SortByRA ? a.ra > b.ra : a.V > b.V;
    }
    std::vector<FieldObject> Entries() const;

private:
    std::uint8_t sort_;
};

// The query result, kept for the run: only the list of the request's sort
// is refilled by a query.
struct ClusterStars {
    ClusterStarList byV{SortByV};
    ClusterStarList byRA{SortByRA};
    Single faintestV = -2.0f;
    ClusterStarList& list(std::uint8_t sort) { return sort == SortByRA ? byRA : byV; }
};

// A star the cluster tools list with a cluster: within one diameter of its
// centre, with a measured B-V.
bool InClusterListing(const FieldObject& star, double ra, double dec, double diameterArcmin);

// Reads the instrument catalog's stars in the request's box and keeps those
// within one diameter of the centre whose B-V is measured. False when no
// region or no star was found (after the message); the chosen list is then
// empty, so the report never shows another cluster's stars.
bool QueryClusterStars(platform::Services& services, const app::OptsRec& opts, const ClusterRequest& request,
                       ClusterStars& result);

// One star of the report.
std::string ClusterStarLine(const FieldObject& star, std::uint8_t listingType);

// The report window's content and its hand-over to the hot list.
class ClusterReport final : public catalogs::ObjectListReport {
public:
    ClusterReport(platform::Services& services, const app::OptsRec& opts, ClusterStars& stars);

    // Builds the lines from the shown list of the request's sort.
    void Fill(const ClusterRequest& request);

    bool FormatforHotList(int index, observatory::ObjctDat& entry) override;
    // Create New Hot List of Entire List.
    void EntireList() override;
    std::string NewHotListName() const override { return HotListNameOf(name_); }
    std::uint8_t sort() const { return sort_; }

private:
    ClusterStars& stars_;
    std::uint8_t sort_ = SortByV;
    std::string name_;
};

}  // namespace qnr::reference
