#pragma once
// Least squares with uncertainties for the lab's diagrams: a straight line,
// a line through the origin, and a vertical shift of a tabulated curve.
//
// A sample's sigma is its y uncertainty. When every sample has one (> 0) the
// fit is weighted by 1/sigma^2 and the errors follow from the sigmas alone;
// otherwise all samples count alike and the errors follow from the scatter
// about the fit. Plot coordinates and fits are doubles: the inputs are
// single-precision catalog and results values.
#include <optional>
#include <vector>

namespace qnr::analysis {

struct Sample {
    double x = 0;
    double y = 0;
    double sigma = 0;  // 0: not known
};

// y = intercept + slope x.
struct LineFit {
    int n = 0;
    double slope = 0, intercept = 0;
    double slopeError = 0, interceptError = 0;
    double chi2 = 0;  // weighted: sum of (residual / sigma)^2; else sum of residual^2
    bool weighted = false;
};
// Needs two samples of different x; the errors need three unweighted samples.
std::optional<LineFit> FitWeightedLine(const std::vector<Sample>& samples);

// y = slope x.
struct OriginFit {
    int n = 0;
    double slope = 0, slopeError = 0;
    double chi2 = 0;
    bool weighted = false;
};
// Needs one sample with x != 0; the error needs two unweighted samples.
std::optional<OriginFit> FitLineThroughOrigin(const std::vector<Sample>& samples);

// A curve tabulated at increasing x, read by linear interpolation; nothing
// outside its first and last x.
class TabulatedCurve {
public:
    TabulatedCurve() = default;
    TabulatedCurve(std::vector<double> x, std::vector<double> y);
    std::optional<double> At(double x) const;
    bool empty() const { return x_.size() < 2; }
    double minX() const { return x_.empty() ? 0 : x_.front(); }
    double maxX() const { return x_.empty() ? 0 : x_.back(); }
    const std::vector<double>& xs() const { return x_; }
    const std::vector<double>& ys() const { return y_; }

private:
    std::vector<double> x_, y_;
};

// y = curve(x) + shift over the samples inside the curve's range.
struct ShiftFit {
    int n = 0;  // samples used
    double shift = 0, shiftError = 0;
    double rms = 0;  // of the residuals about the shifted curve
    bool weighted = false;
};
// Needs one sample in range; the unweighted error needs two.
std::optional<ShiftFit> FitCurveShift(const TabulatedCurve& curve, const std::vector<Sample>& samples);

}  // namespace qnr::analysis
