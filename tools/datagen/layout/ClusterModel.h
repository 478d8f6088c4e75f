#pragma once
// Member stars of the old, metal-poor globular clusters of the exercise (M13),
// which no catalog on hand lists star by star.
//
// Colour-magnitude diagram: one fiducial sequence in M_V and (B-V)0 of an
// old metal-poor cluster ([Fe/H] near -1.5, 12 Gyr: turn-off at M_V 4.1,
// (B-V)0 0.43; red-giant tip at M_V -2.5), a horizontal branch at M_V 0.6
// over the design's colour range (its blue end drooping), and an asymptotic
// giant branch 0.05 bluer than the giants. Luminosity function along the
// giants dN/dM_V ~ 10^(0.32 M_V), flatter on the main sequence
// (10^(0.12 M_V)); the richness is fixed by the design's count of giants
// brighter than the horizontal branch, with as many horizontal-branch stars
// and a tenth as many on the asymptotic giant branch.
//
// Places: King's (1962) profile with the design's core and tidal radii.
// Colours are reddened by E(B-V) (E(U-B) = 0.72 E(B-V)); U-B takes the
// metal-poor ultraviolet excess of 0.15 off the intrinsic colour; V and the
// colours carry photometric errors that grow towards V 20.
#include <cstdint>
#include <string>
#include <vector>

#include "datagen/layout/StarModel.h"

namespace qnr::datagen {

struct ClusterDesign {
    std::string name;
    double ra = 0, dec = 0;          // hours, degrees (J2000.0)
    double distanceModulusV = 0;     // (m - M)V
    double ebv = 0;                  // E(B-V)
    double coreArcmin = 0, tidalArcmin = 0;
    int giantsAboveHB = 0;           // red giants brighter than the horizontal branch
    double hbBlue = 0, hbRed = 0;    // the horizontal branch's (B-V)0 range
};

// The fiducial (B-V)0 of the main sequence, subgiant and red-giant branch at M_V.
double ClusterSequenceBV(double absV);
// King's surface density at r (arbitrary units; 0 beyond the tidal radius).
double KingDensity(double r, double core, double tidal);

// The members to vMax; the same seed gives the same stars. The spectral
// type is derived from (B-V)0 and the branch.
std::vector<SyntheticStar> DrawClusterMembers(const ClusterDesign& design, double vMax, std::uint64_t seed);

// Open clusters of about solar metallicity, whose brighter members the real
// catalogs hold: only the members fainter than the catalogs' limit are drawn.
//
// Colour-magnitude diagram: the zero-age main sequence ((B-V)0 at M_V after
// Schmidt-Kaler's dwarfs); within 2 magnitudes below the turn-off the stars
// have evolved up and to the red ((B-V)0 of the sequence 0.6 x (1 - dM/2)^2
// magnitudes fainter); above the turn-off (its bluest point) the hook rises
// 0.4 magnitudes, reddening by 0.08; the subgiant branch then runs to the red
// at nearly constant M_V to the base of the giant branch ((B-V)0 0.91), which
// climbs as 0.91 + 0.045 x + 0.012 x^2 for x magnitudes above its base; the
// red clump sits at M_V 0.8, (B-V)0 1.05. Luminosity functions: nearly flat
// on the main sequence (dN/dM_V ~ 10^(0.06 M_V)), rising towards the base on
// the giant branch (10^(0.3 M_V)), a subgiant branch half as populous as the
// giants, a clump a third. Places, reddening and errors as for the globulars.
struct OpenClusterDesign {
    std::string name;
    double ra = 0, dec = 0;          // hours, degrees (J2000.0)
    double distanceModulusV = 0;     // (m - M)V
    double ebv = 0;                  // E(B-V)
    double coreArcmin = 0, tidalArcmin = 0;
    double turnoffMV = 0;            // the main sequence's bluest point
    int mainSequence = 0;            // members from the turn-off to M_V 10
    int giants = 0;                  // red giants above the subgiant branch
};

// The zero-age main sequence's (B-V)0 at M_V.
double ZeroAgeBV(double absV);
// The (B-V)0 of the cluster's main sequence at M_V, evolved near the turn-off.
double OpenSequenceBV(double absV, double turnoffMV);

// The members with vMin < V <= vMax; the same seed gives the same stars.
std::vector<SyntheticStar> DrawOpenClusterMembers(const OpenClusterDesign& design, double vMin, double vMax,
                                                  std::uint64_t seed);

}  // namespace qnr::datagen
