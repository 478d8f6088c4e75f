#pragma once
// The quantities of the HR, Hubble and dispersion diagrams, and their fits.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis/Fits.h"
#include "analysis/Inputs.h"

namespace qnr::analysis {

// --- HR diagram -----------------------------------------------------------

// The position of a spectral type on the diagram's axis: 10 per class from
// O (0) to M (60), the subclass within it (a type without subclass at its
// middle). Nothing for types off the sequence O B A F G K M (Wolf-Rayet,
// white dwarfs, carbon and S stars).
std::optional<double> SpectralTypeAxis(SpectralTypeCode code);
// The class letter and subclass at a position, "B0", "G5".
std::string SpectralTypeAxisLabel(double position);

// --- Hubble diagram -------------------------------------------------------

inline constexpr double SpeedOfLightKmS = 299792.458;
// A bright spiral or giant elliptical, the galaxies a lab can measure:
// good to a magnitude at best, since galaxies are no standard candles.
inline constexpr double DefaultGalaxyMv = -21.0;
// cz below z = 0.1; beyond, c ((1+z)^2 - 1) / ((1+z)^2 + 1).
double RecessionVelocityKmS(double z);
// From the distance modulus V - M (no extinction), in megaparsecs.
double CandleDistanceMpc(double V, double absoluteMag);

struct HubbleOptions {
    double absoluteMag = DefaultGalaxyMv;
    std::map<std::string, double> perGalaxy;  // object ID -> its own M_V
};
struct HubblePoint {
    std::string id;
    double z = 0, V = 0, absoluteMag = 0;
    double distanceMpc = 0, velocityKmS = 0;
};
// Entries with a Z and a V.
std::vector<HubblePoint> HubblePoints(const std::vector<ObjectRow>& rows, const HubbleOptions& options);

struct HubbleFit {
    int n = 0;
    double h0 = 0, h0Error = 0;  // km/s/Mpc
    double ageGyr = 0, ageGyrError = 0;  // 1 / H0
};
// The least-squares slope of velocity against distance through the origin.
std::optional<HubbleFit> FitHubbleConstant(const std::vector<HubblePoint>& points);
// 1 / H0 in Gyr for H0 in km/s/Mpc.
double HubbleTimeGyr(double h0);

// --- Pulsar dispersion ----------------------------------------------------

// Delay in seconds = DispersionConstant x DM x f^-2, f in MHz, DM in pc cm^-3.
inline constexpr double DispersionConstant = 4.148808e3;

struct DispersionFit {
    std::string pulsar;
    double start = 0;     // the recording's Julian Date
    int readings = 0;
    int frequencies = 0;
    std::vector<Sample> points;  // x = f^-2 (MHz^-2), y = arrival time (s)
    std::optional<LineFit> line;
    double dm = 0, dmError = 0;
    std::optional<double> period;  // from successive pulses at one frequency
    double periodError = 0;
};
// One fit per pulsar and recording, in the order they first appear. With
// several pulses at one frequency the period comes from them, and then every
// arrival is taken as the first of its frequency after the first pulse at
// the highest frequency (the lower frequency arrives later), within 5 % of a
// period before it for the jitter of a reading: so a delay longer than 95 %
// of a period is read one period short.
std::vector<DispersionFit> FitDispersion(const std::vector<PulseReading>& readings);

}  // namespace qnr::analysis
