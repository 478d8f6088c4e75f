#pragma once
// The model behind the stellar spectra library: for each MK type of the grid
// a continuum (the Planck curve of the type's temperature with the Balmer
// jump and the blue line blanketing of cool stars) times the absorption of
// the lines and bands that define the MK classes. Each feature is given by
// its equivalent width, so the classification and equivalent-width tools
// can be checked against the numbers the library was built from.
#include <cstdint>
#include <string>
#include <vector>

#include "astro/Types.h"
#include "catalogs/SpType.h"

namespace qnr::spectroscopy {

// The library's wavelength grid, Angstroms.
inline constexpr int LibraryFirstWavelength = 3500;
inline constexpr int LibraryLastWavelength = 7400;
inline constexpr int LibraryStep = 1;

// Luminosity classes of the grid, as their spectral-type codes.
inline constexpr int LuminosityI = 10, LuminosityIII = 30, LuminosityV = 50;

struct MkType {
    int classCode = 0;  // 10 O ... 70 M
    int subclass = 0;   // 0 .. 9
    int luminosity = LuminosityV;
    // O5 = 5, B0 = 10, A0 = 20, F0 = 30, G0 = 40, K0 = 50, M0 = 60.
    int Sequence() const { return (classCode / 10 - 1) * 10 + subclass; }
    SpectralTypeCode Code() const;
    std::string Text() const;      // "A0 V"
    std::string FileName() const;  // "A0V.CSP", "K2III.CSP"
};

// The grid: O5 to M5 in classes I, III and V.
std::vector<MkType> LibraryGrid();

// Effective temperature of a type, kelvin.
Extended EffectiveTemperature(const MkType& type);

enum class FeatureShape {
    Line,  // pseudo-Voigt: depth x (eta Lorentzian + (1 - eta) Gaussian), common FWHM
    Band,  // molecular band: a sharp head, depth falling off exponentially to the red
};

struct SpectralFeature {
    std::string name;          // "Ca II K", "TiO 6159"
    Extended wavelength = 0;   // rest, Angstroms (a band's head)
    FeatureShape shape = FeatureShape::Line;
    Extended equivalentWidth = 0;  // Angstroms, of the feature alone
    Extended depth = 0;        // central (head) depth, 0 .. 1
    Extended fwhm = 0;         // lines: full width at half depth
    Extended eta = 0;          // lines: Lorentzian share of the profile
    Extended length = 0;       // bands: e-folding length to the red
    // The fractional absorption at a wavelength (0 = none).
    Extended Absorption(Extended x) const;
};

// Every feature of a type with a non-zero equivalent width.
std::vector<SpectralFeature> SpectralFeatures(const MkType& type);
// The equivalent width of one named feature of a type, 0 when it has none.
Extended FeatureEquivalentWidth(const MkType& type, const std::string& name);

// The continuum (F-lambda, not normalised) at a wavelength; without
// `blanketing` the smooth dimming of cool stars by their many weak lines is
// left out (for real spectra, whose lines do that themselves).
Extended ModelContinuum(const MkType& type, Extended angstroms, bool blanketing = true);
// The library spectrum on the grid, scaled to a mean of 1 over 5400-5600 A.
std::vector<Extended> ModelSpectrum(const MkType& type);

// ---- The classification exercise's data: the atlases of MK standards and
// the practice unknowns, laid out by the spectra generator.

inline constexpr const char* DwarfAtlasFile = "MKDWARFS.ATL";
inline constexpr const char* GiantAtlasFile = "MKGIANTS.ATL";
inline constexpr const char* RealStarAtlasFile = "REALSTAR.ATL";
// The practice unknowns lie in this folder beside the library.
inline constexpr const char* PracticeFolder = "PRACTICE";

struct PracticeUnknown {
    std::string file;   // "UNK01.CSP": the name says nothing of the type
    MkType type;
    std::uint32_t seed = 0;  // of its noise
};
// The unknowns in list order, recorded over PracticeMinimum-PracticeMaximum
// in 600 channels to a peak of PracticePeakCounts (S/N 100 at the peak).
std::vector<PracticeUnknown> PracticeUnknowns();
inline constexpr int PracticeMinimum = 3700, PracticeMaximum = 4700;
inline constexpr Extended PracticePeakCounts = 10000;
// The unknown's channels (wavelength, relative intensity) as the spectrometer
// saves them: Poisson counts (normal above 100) scaled to a largest of 1.
void PracticeSpectrum(const PracticeUnknown& unknown, std::vector<Extended>& wavelengths,
                      std::vector<Extended>& values);

}  // namespace qnr::spectroscopy
