#pragma once
// A small catalog tree for the reference tools: one region of stars around a
// cluster centre, a quasar catalog, a cluster list file, and a real hot list.
#include <string>
#include <vector>

#include "catalogs/CatalogFixture.h"
#include "help/ListFakes.h"
#include "observatory/HotList.h"
#include "reference/ClstrLst.h"

namespace qnr::test {

// The cluster of the tree: 60' across at 0h 15m, +3.5 degrees, in region 285.
inline constexpr double ClusterRa = 0.25;
inline constexpr double ClusterDec = 3.5;

inline InstrumentStarRecord ClusterStar(const std::string& number, double decOffsetArcmin, double V,
                                        std::uint8_t flags = 0, double ra = ClusterRa) {
    return MakeInstrumentStar(number, ra, ClusterDec + decOffsetArcmin / 60, V, 0.65, 0.12, ParseSpType("G2V"),
                              flags);
}

class ReferenceTree : public CatalogTree {
public:
    ReferenceTree() : hotList(services, opts) {
        services.chooser = &chooser;
        opts.clusterList = "CLUSTERS.DAT";
        opts.hotListFile = "Quenara.HTL";
        writeTable();
        emptyExtras();
        stars(RegionEast, {
                              ClusterStar("00010", 0, 12.0),
                              ClusterStar("00020", 50, 11.0),
                              ClusterStar("00030", 61, 10.0),  // inside the box, beyond one diameter
                              ClusterStar("00040", 10, 13.0, StarBVAssigned),
                              ClusterStar("00050", -20, 14.0, StarUBAssigned, ClusterRa - 0.01),
                          });
        hotList.SetCurrentPath(opts.usersFolder + "Quenara.HTL");
    }

    void clusterFile(const std::string& folder, const std::vector<reference::ClusterEntry>& entries) {
        write(folder + opts.clusterList, reference::EncodeClusterList(entries));
    }

    ScriptedChooser chooser;
    observatory::HotList hotList;
};

inline reference::ClusterEntry Cluster(const std::string& name, double ra, double dec, Single diameter,
                                       const std::string& notes = "") {
    return {name, ra, dec, diameter, notes};
}

}  // namespace qnr::test
