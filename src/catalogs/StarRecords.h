#pragma once
// The star catalog's region record and its star records' flags: what the
// catalog, its faint-star model and the layout all read, below the catalog
// itself so that none of them includes another.
#include <cstddef>
#include <cstdint>

#include "astro/Types.h"

namespace qnr {

inline constexpr std::size_t RegionRecordSize = 36;
inline constexpr const char* RegionTableName = "TABLES/REGIONS.BIN";

struct RegionRecord {
    double lowRA = 0, highRA = 0;    // hours
    double lowDec = 0, highDec = 0;  // degrees
    // In the record's four spare bytes: the real count (stars per magnitude
    // per square degree at V 9.5) that the region's model stars continue;
    // 0 where the table holds none.
    Single anchor = 0;
};

template <class V>
void VisitRegionRecord(V& v, RegionRecord& r) {
    v.dbl(r.lowRA);
    v.dbl(r.highRA);
    v.dbl(r.lowDec);
    v.dbl(r.highDec);
    v.single(r.anchor);
}

// Flag bits of an instrument star.
inline constexpr std::uint8_t StarClassAssigned = 1;
inline constexpr std::uint8_t StarLuminosityAssigned = 2;
inline constexpr std::uint8_t StarBVAssigned = 4;
inline constexpr std::uint8_t StarUBAssigned = 8;
// The spare value of a star whose photometry is simulated (a modelled cluster
// member): the cluster tools tell it from a catalog star by it.
inline constexpr std::int16_t SimulatedStarMark = 1;

}  // namespace qnr
