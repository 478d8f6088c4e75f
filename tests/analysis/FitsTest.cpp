// The least-squares fits against worked examples computed by hand (sums
// written out in the comments), and the ZAMS fits on clusters built from the
// table itself.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/Fits.h"
#include "analysis/Zams.h"
#include "analysis/AnalysisFixture.h"

using namespace qnr::analysis;

namespace {

// Hand computations are carried to 6 digits.
constexpr double Hand = 1e-5;

ZamsTable LoadZams() {
    const auto z = test::BundledZams();
    EXPECT_TRUE(z.has_value());
    return z.value_or(ZamsTable{});
}

}  // namespace

TEST(Fits, StraightLineUnweightedErrorsFromTheScatter) {
    // x 0 1 2 3, y 1 3 4 6: n 4, Sx 6, Sy 14, Sxx 14, Sxy 29, D = 4*14 - 36 = 20.
    // b = (4*29 - 6*14)/20 = 1.6, a = (14*14 - 6*29)/20 = 1.1; residuals -0.1 0.3 -0.3 0.1,
    // s^2 = 0.2/2 = 0.1, sb = sqrt(0.1*4/20) = 0.141421, sa = sqrt(0.1*14/20) = 0.264575.
    const auto fit = FitWeightedLine({{0, 1}, {1, 3}, {2, 4}, {3, 6}});
    ASSERT_TRUE(fit);
    EXPECT_FALSE(fit->weighted);
    EXPECT_NEAR(fit->slope, 1.6, Hand);
    EXPECT_NEAR(fit->intercept, 1.1, Hand);
    EXPECT_NEAR(fit->slopeError, 0.141421, Hand);
    EXPECT_NEAR(fit->interceptError, 0.264575, Hand);
    EXPECT_NEAR(fit->chi2, 0.2, Hand);
}

TEST(Fits, StraightLineWeightedErrorsFromTheSigmas) {
    // (0,1,s1) (1,3,s0.5) (2,4,s1): w 1 4 1, S 6, Sx 6, Sy 17, Sxx 8, Sxy 20, D = 12.
    // b = (120 - 102)/12 = 1.5, a = (136 - 120)/12 = 1.333333, sb = sqrt(6/12), sa = sqrt(8/12);
    // chi2 = 0.111111*3.
    const auto fit = FitWeightedLine({{0, 1, 1}, {1, 3, 0.5}, {2, 4, 1}});
    ASSERT_TRUE(fit);
    EXPECT_TRUE(fit->weighted);
    EXPECT_NEAR(fit->slope, 1.5, Hand);
    EXPECT_NEAR(fit->intercept, 1.333333, Hand);
    EXPECT_NEAR(fit->slopeError, 0.707107, Hand);
    EXPECT_NEAR(fit->interceptError, 0.816497, Hand);
    EXPECT_NEAR(fit->chi2, 0.333333, Hand);
    // One sample without a sigma makes the whole fit unweighted.
    EXPECT_FALSE(FitWeightedLine({{0, 1, 1}, {1, 3, 0}, {2, 4, 1}})->weighted);
}

TEST(Fits, StraightLineNeedsTwoDifferentX) {
    EXPECT_FALSE(FitWeightedLine({}));
    EXPECT_FALSE(FitWeightedLine({{1, 2}}));
    EXPECT_FALSE(FitWeightedLine({{1, 2}, {1, 3}, {1, 5}}));
    // Two points: the line through them, no scatter to judge its error by.
    const auto two = FitWeightedLine({{1, 2}, {3, 6}});
    ASSERT_TRUE(two);
    EXPECT_NEAR(two->slope, 2, Hand);
    EXPECT_EQ(two->slopeError, 0);
}

TEST(Fits, LineThroughTheOrigin) {
    // (1,70) (2,150) (3,200): Sxy 970, Sxx 14, k = 69.285714; residuals 0.714286 11.428571
    // -7.857143, sum of squares 192.857143, s^2 = 96.428571, sk = sqrt(96.428571/14) = 2.624462.
    const auto fit = FitLineThroughOrigin({{1, 70}, {2, 150}, {3, 200}});
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->slope, 69.285714, Hand);
    EXPECT_NEAR(fit->slopeError, 2.624462, Hand);
    // Weighted (1,2,s1) (2,4.2,s0.5): Sxx 1 + 16 = 17, Sxy 2 + 33.6 = 35.6, k = 2.094118, sk = 1/sqrt(17).
    const auto weighted = FitLineThroughOrigin({{1, 2, 1}, {2, 4.2, 0.5}});
    ASSERT_TRUE(weighted);
    EXPECT_NEAR(weighted->slope, 2.094118, Hand);
    EXPECT_NEAR(weighted->slopeError, 0.242536, Hand);
    EXPECT_FALSE(FitLineThroughOrigin({{0, 5}}));
}

TEST(Fits, ShiftOfATabulatedCurve) {
    // Curve (0,0) (1,1) (2,4): at 0.5 it is 0.5, at 1.5 it is 2.5. Residuals 5.1 4.9 5.1 give the
    // shift 5.033333; deviations 0.066667 -0.133333 0.066667, s^2 = 0.026667/2, error s/sqrt(3) = 0.066667.
    const TabulatedCurve curve({0, 1, 2}, {0, 1, 4});
    EXPECT_EQ(curve.At(-0.01), std::nullopt);
    EXPECT_NEAR(*curve.At(2), 4, Hand);
    EXPECT_NEAR(*curve.At(0), 0, Hand);
    const auto fit = FitCurveShift(curve, {{0.5, 5.6}, {1.5, 7.4}, {1, 6.1}, {3, 10}});
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->n, 3);  // the sample beyond the table is left out
    EXPECT_NEAR(fit->shift, 5.033333, Hand);
    EXPECT_NEAR(fit->shiftError, 0.066667, Hand);
    // Weighted: sigmas 0.1 0.2 0.1, w 100 25 100: (510 + 122.5 + 510)/225 = 5.077778, error 1/15.
    const auto weighted = FitCurveShift(curve, {{0.5, 5.6, 0.1}, {1.5, 7.4, 0.2}, {1, 6.1, 0.1}});
    ASSERT_TRUE(weighted);
    EXPECT_NEAR(weighted->shift, 5.077778, Hand);
    EXPECT_NEAR(weighted->shiftError, 0.066667, Hand);
    EXPECT_FALSE(FitCurveShift(curve, {{5, 1}}));
}

TEST(Zams, TableReadsAndRefusesDisorder) {
    const ZamsTable z = LoadZams();
    // Schmidt-Kaler's ZAMS at (B-V)0 0.65: halfway between 4.7 and 5.2.
    EXPECT_NEAR(*z.mv.At(0.65), 4.95, Hand);
    EXPECT_NEAR(*z.ub.At(0.0), 0.01, Hand);
    EXPECT_FALSE(ParseZamsTable("0.1 1 0\n0.0 2 0\n"));
    EXPECT_FALSE(ParseZamsTable("0.1 1 0\n"));
    EXPECT_FALSE(ParseZamsTable("0.1 1 0\n0.2 x 0\n"));
    EXPECT_TRUE(ParseZamsTable("# comment\n0.1 1 0  # a row\n\n0.2 2 0\n"));
}

TEST(Zams, DistanceOfAClusterOnTheSequence) {
    const ZamsTable z = LoadZams();
    // Dwarfs on the ZAMS at (m-M)0 6.3 and E(B-V) 0.03, alternately 0.05 mag above and below it,
    // and giants and binaries that the fit must pass over.
    // By hand: a dwarf of (B-V)0 0.65 has M_V 4.95, so V = 4.95 + 6.3 + 3.1*0.03 = 11.343 at B-V 0.68.
    std::vector<CmdStar> stars;
    int i = 0;
    for (double c = -0.2; c <= 1.5; c += 0.01, ++i)
        stars.push_back({c + 0.03, *z.mv.At(c) + 6.3 + RV * 0.03 + (i % 2 ? 0.05 : -0.05)});
    for (double c = 0.9; c <= 1.2; c += 0.05) stars.push_back({c + 0.03, 6.3 + 0.5});  // giants
    for (double c = 0.3; c <= 0.8; c += 0.05) stars.push_back({c + 0.03, *z.mv.At(c) + 6.3 + 0.093 - 0.75});
    ZamsFitOptions held;
    held.ebv = 0.03;
    const auto fit = FitZamsDistance(z, stars, held);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->distanceModulus, 6.3, 0.01);
    EXPECT_LT(fit->used, fit->stars);
    EXPECT_NEAR(fit->rms, 0.05, 0.01);
    EXPECT_NEAR(fit->distancePc, DistanceParsecs(fit->distanceModulus), 1e-6);
    EXPECT_NEAR(DistanceParsecs(6.3), 181.970, 1e-3);  // 10^2.26

    ZamsFitOptions free;
    free.fitReddening = true;
    const auto both = FitZamsDistance(z, stars, free);
    ASSERT_TRUE(both);
    EXPECT_NEAR(both->ebv, 0.03, 0.02);
    EXPECT_NEAR(both->distanceModulus, 6.3, 0.1);
    EXPECT_TRUE(both->reddeningFitted);

    EXPECT_FALSE(FitZamsDistance(z, {{5.0, 10}}, held));
}

TEST(Zams, HorizontalBranchOfAnOldCluster) {
    // A main sequence and subgiants from V 20 up to 17.5, a blue branch at V 14.93 (M_V 0.6 at
    // (m-M)V 14.33), red giants up to V 12. Held E(B-V) 0.02: (m-M)0 = 14.93 - 0.6 - 0.062 = 14.268.
    std::vector<CmdStar> stars;
    for (int i = 0; i < 200; ++i) stars.push_back({0.45 + 0.002 * (i % 50), 17.5 + 0.0125 * i});
    for (int i = 0; i < 40; ++i) stars.push_back({-0.15 + 0.006 * i, 14.93 + (i % 2 ? 0.03 : -0.03)});
    for (int i = 0; i < 30; ++i) stars.push_back({0.8 + 0.02 * i, 17.0 - 0.17 * i});
    const auto hb = FitHorizontalBranch(stars, 0.02);
    ASSERT_TRUE(hb);
    EXPECT_EQ(hb->stars, 40);
    EXPECT_NEAR(hb->level, 14.93, 1e-6);
    EXPECT_NEAR(hb->distanceModulus, 14.268, 1e-6);
    EXPECT_FALSE(FitHorizontalBranch({{0.1, 15}}, 0));
    // A young cluster's F dwarfs below the band: no branch.
    for (int i = 0; i < 20; ++i) stars.push_back({0.52, 15.5 + 0.1 * i});
    EXPECT_FALSE(FitHorizontalBranch(stars, 0.02));
}
