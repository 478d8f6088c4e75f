// The stellar library's model: the equivalent widths it documents are those
// of the profiles it draws, and the features follow the MK criteria.
#include <gtest/gtest.h>

#include <cmath>

#include "spectroscopy/MkLibrary.h"

namespace qnr::spectroscopy {
namespace {

MkType Type(int c, int s, int l) { return {c, s, l}; }

TEST(MkLibraryTest, GridCodesAndNames) {
    const std::vector<MkType> grid = LibraryGrid();
    EXPECT_EQ(grid.size(), 84u);
    EXPECT_EQ(Type(30, 0, LuminosityV).Code(), 30005000);
    EXPECT_EQ(Type(60, 2, LuminosityIII).Code(), 60203000);
    EXPECT_EQ(Type(30, 0, LuminosityV).Text(), "A0 V");
    EXPECT_EQ(Type(60, 2, LuminosityIII).FileName(), "K2III.CSP");
    EXPECT_EQ(Type(10, 5, LuminosityI).FileName(), "O5I.CSP");
}

// The documented width is the area of the drawn absorption.
TEST(MkLibraryTest, EquivalentWidthsAreTheProfilesAreas) {
    for (const MkType& t : {Type(30, 0, LuminosityV), Type(60, 2, LuminosityIII), Type(70, 5, LuminosityV)}) {
        for (const SpectralFeature& f : SpectralFeatures(t)) {
            Extended area = 0;
            // Out to 200 widths the Lorentzian wings miss under 0.2 % of the area.
            const Extended reach = f.shape == FeatureShape::Band ? 20 * f.length : 200 * f.fwhm;
            const Extended dx = f.shape == FeatureShape::Band ? 0.05L : f.fwhm / 50;
            for (Extended x = f.wavelength - reach; x <= f.wavelength + reach; x += dx) area += f.Absorption(x) * dx;
            const Extended tolerance = f.shape == FeatureShape::Band ? 0.03L : 0.01L;
            EXPECT_NEAR(area / f.equivalentWidth, 1, tolerance) << t.Text() << " " << f.name;
            EXPECT_LE(f.depth, 0.85L) << f.name;
        }
    }
}

TEST(MkLibraryTest, FeaturesFollowTheClassificationCriteria) {
    auto ew = [](int c, int s, int l, const char* name) { return FeatureEquivalentWidth(Type(c, s, l), name); };
    // Balmer lines peak at A0-A2 among dwarfs, and are weaker in supergiants.
    EXPECT_GT(ew(30, 2, LuminosityV, "H-beta"), ew(20, 5, LuminosityV, "H-beta"));
    EXPECT_GT(ew(30, 2, LuminosityV, "H-beta"), ew(40, 5, LuminosityV, "H-beta"));
    EXPECT_GT(ew(30, 0, LuminosityV, "H-beta"), 2 * ew(30, 0, LuminosityI, "H-beta"));
    // He II only in O stars, He I peaks in early B.
    EXPECT_GT(ew(10, 5, LuminosityV, "He II 4541"), 0);
    EXPECT_EQ(ew(20, 3, LuminosityV, "He II 4541"), 0);
    EXPECT_GT(ew(20, 1, LuminosityV, "He I 4471"), ew(10, 5, LuminosityV, "He I 4471"));
    EXPECT_EQ(ew(30, 5, LuminosityV, "He I 4471"), 0);
    // Sr II 4077 against Fe I 4045: the giant's ratio is the larger.
    EXPECT_GT(ew(60, 0, LuminosityIII, "Sr II 4077") / ew(60, 0, LuminosityIII, "Fe I 4045"),
              1.4L * ew(60, 0, LuminosityV, "Sr II 4077") / ew(60, 0, LuminosityV, "Fe I 4045"));
    // Ca II K grows from A to K; TiO only in late K and M.
    EXPECT_GT(ew(60, 0, LuminosityV, "Ca II K"), ew(40, 0, LuminosityV, "Ca II K"));
    EXPECT_GT(ew(40, 0, LuminosityV, "Ca II K"), ew(30, 0, LuminosityV, "Ca II K"));
    EXPECT_EQ(ew(50, 2, LuminosityV, "TiO 6159"), 0);
    EXPECT_GT(ew(70, 5, LuminosityV, "TiO 6159"), ew(70, 0, LuminosityV, "TiO 6159"));
    EXPECT_EQ(FeatureEquivalentWidth(Type(30, 0, LuminosityV), "No such line"), 0);
}

TEST(MkLibraryTest, SpectraAreDeterministicAndScaledAtV) {
    const std::vector<Extended> a = ModelSpectrum(Type(50, 2, LuminosityV));
    EXPECT_EQ(a, ModelSpectrum(Type(50, 2, LuminosityV)));
    ASSERT_EQ(a.size(), 3901u);
    Extended v = 0;
    for (int w = 5400; w <= 5600; ++w) v += a[static_cast<std::size_t>(w - 3500)];
    EXPECT_NEAR(v / 201, 1, 1e-12);
    // The Balmer jump of an A0 V star, and hot stars rising to the blue.
    const std::vector<Extended> a0 = ModelSpectrum(Type(30, 0, LuminosityV));
    EXPECT_LT(a0[3600 - 3500], 0.6L * a0[4000 - 3500]);
    const std::vector<Extended> o5 = ModelSpectrum(Type(10, 5, LuminosityV));
    EXPECT_GT(o5[4000 - 3500], o5[7000 - 3500]);
    const std::vector<Extended> m5 = ModelSpectrum(Type(70, 5, LuminosityV));
    EXPECT_LT(m5[4000 - 3500], m5[7000 - 3500]);
    // A line sits at its rest wavelength: the A0 V H-beta minimum.
    std::size_t low = 4850 - 3500;
    for (std::size_t i = 4850 - 3500; i <= 4875 - 3500; ++i)
        if (a0[i] < a0[low]) low = i;
    EXPECT_EQ(low, 4861u - 3500);
}

}  // namespace
}  // namespace qnr::spectroscopy
