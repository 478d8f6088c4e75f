#include "analysis/Fits.h"

#include <algorithm>
#include <cmath>

namespace qnr::analysis {

namespace {

bool AllWeighted(const std::vector<Sample>& samples) {
    return !samples.empty() &&
           std::all_of(samples.begin(), samples.end(), [](const Sample& s) { return s.sigma > 0; });
}

double WeightOf(const Sample& s, bool weighted) { return weighted ? 1.0 / (s.sigma * s.sigma) : 1.0; }

}  // namespace

std::optional<LineFit> FitWeightedLine(const std::vector<Sample>& samples) {
    const bool weighted = AllWeighted(samples);
    double S = 0, Sx = 0, Sy = 0, Sxx = 0, Sxy = 0;
    for (const Sample& p : samples) {
        const double w = WeightOf(p, weighted);
        S += w;
        Sx += w * p.x;
        Sy += w * p.y;
        Sxx += w * p.x * p.x;
        Sxy += w * p.x * p.y;
    }
    const double delta = S * Sxx - Sx * Sx;
    const int n = static_cast<int>(samples.size());
    // Relative to the spread of x, so that a cluster of equal x is refused.
    if (n < 2 || !(delta > 1e-12 * S * Sxx)) return std::nullopt;
    LineFit fit;
    fit.n = n;
    fit.weighted = weighted;
    fit.slope = (S * Sxy - Sx * Sy) / delta;
    fit.intercept = (Sxx * Sy - Sx * Sxy) / delta;
    for (const Sample& p : samples) {
        const double r = p.y - fit.intercept - fit.slope * p.x;
        fit.chi2 += WeightOf(p, weighted) * r * r;
    }
    // Unweighted: each y's variance estimated from the scatter, n - 2 degrees of freedom.
    const double scale = weighted ? 1.0 : (n > 2 ? fit.chi2 / (n - 2) : 0.0);
    fit.slopeError = std::sqrt(scale * S / delta);
    fit.interceptError = std::sqrt(scale * Sxx / delta);
    return fit;
}

std::optional<OriginFit> FitLineThroughOrigin(const std::vector<Sample>& samples) {
    const bool weighted = AllWeighted(samples);
    double Sxx = 0, Sxy = 0;
    for (const Sample& p : samples) {
        const double w = WeightOf(p, weighted);
        Sxx += w * p.x * p.x;
        Sxy += w * p.x * p.y;
    }
    const int n = static_cast<int>(samples.size());
    if (n < 1 || !(Sxx > 0)) return std::nullopt;
    OriginFit fit;
    fit.n = n;
    fit.weighted = weighted;
    fit.slope = Sxy / Sxx;
    for (const Sample& p : samples) {
        const double r = p.y - fit.slope * p.x;
        fit.chi2 += WeightOf(p, weighted) * r * r;
    }
    const double scale = weighted ? 1.0 : (n > 1 ? fit.chi2 / (n - 1) : 0.0);
    fit.slopeError = std::sqrt(scale / Sxx);
    return fit;
}

TabulatedCurve::TabulatedCurve(std::vector<double> x, std::vector<double> y) : x_(std::move(x)), y_(std::move(y)) {
    if (x_.size() != y_.size()) x_.clear(), y_.clear();
}

std::optional<double> TabulatedCurve::At(double x) const {
    if (empty() || !(x >= x_.front() && x <= x_.back())) return std::nullopt;
    const auto hi = std::lower_bound(x_.begin(), x_.end(), x);
    if (hi == x_.begin()) return y_.front();
    const std::size_t i = static_cast<std::size_t>(hi - x_.begin());
    const double x0 = x_[i - 1], x1 = x_[i];
    const double t = x1 > x0 ? (x - x0) / (x1 - x0) : 0.0;
    return y_[i - 1] + t * (y_[i] - y_[i - 1]);
}

std::optional<ShiftFit> FitCurveShift(const TabulatedCurve& curve, const std::vector<Sample>& samples) {
    std::vector<Sample> residuals;
    residuals.reserve(samples.size());
    for (const Sample& p : samples)
        if (const auto c = curve.At(p.x)) residuals.push_back({p.x, p.y - *c, p.sigma});
    if (residuals.empty()) return std::nullopt;
    const bool weighted = AllWeighted(residuals);
    double S = 0, Sr = 0;
    for (const Sample& r : residuals) {
        const double w = WeightOf(r, weighted);
        S += w;
        Sr += w * r.y;
    }
    ShiftFit fit;
    fit.n = static_cast<int>(residuals.size());
    fit.weighted = weighted;
    fit.shift = Sr / S;
    double sum2 = 0;
    for (const Sample& r : residuals) sum2 += (r.y - fit.shift) * (r.y - fit.shift);
    fit.rms = std::sqrt(sum2 / fit.n);
    fit.shiftError = weighted ? std::sqrt(1.0 / S) : (fit.n > 1 ? std::sqrt(sum2 / (fit.n - 1) / fit.n) : 0.0);
    return fit;
}

}  // namespace qnr::analysis
