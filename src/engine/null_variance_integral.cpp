#include "engine/null_variance_integral.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/survival_curve.h"

namespace trialsim {

namespace {

std::size_t slot(int index) { return static_cast<std::size_t>(index); }

/// A piecewise exponential curve in double precision: log S at each
/// cutpoint and the hazard of each interval, the last one's (with the
/// guarded logarithms of survival_at) continued beyond the last cutpoint.
class ExactCurve {
public:
    explicit ExactCurve(const SurvivalCurve& curve) : count_(curve.count)
    {
        for (int i = 0; i <= count_; ++i) {
            x_[slot(i)] = curve.cutpoints[slot(i)];
            log_s_[slot(i)] = std::log(double(curve.survival[slot(i)]));
        }
        for (int i = 1; i <= count_; ++i)
            hazard_[slot(i)] = (log_s_[slot(i - 1)] - log_s_[slot(i)]) / (x_[slot(i)] - x_[slot(i - 1)]);
        // As survival_at beyond x(n): the guard is added in single precision.
        const float guard = survival_log_guard;
        const int n = count_;
        tail_hazard_ =
            (double(std::log(curve.survival[slot(n - 1)] + guard)) - std::log(curve.survival[slot(n)] + guard)) /
            (x_[slot(n)] - x_[slot(n - 1)]);
    }

    /// log S(t) and the hazard at t (right-continuous at the cutpoints).
    void at_time(double t, double& log_survival, double& hazard) const
    {
        if (t < x_[0]) {
            log_survival = 0.0;
            hazard = 0.0;
            return;
        }
        int i = 1;
        while (i <= count_ && t >= x_[slot(i)]) ++i;
        if (i > count_) {
            log_survival = log_s_[slot(count_)] - tail_hazard_ * (t - x_[slot(count_)]);
            hazard = tail_hazard_;
            return;
        }
        hazard = hazard_[slot(i)];
        log_survival =
            t == x_[slot(i - 1)] ? log_s_[slot(i - 1)] : log_s_[slot(i - 1)] - hazard * (t - x_[slot(i - 1)]);
    }

    /// Adds the cutpoints inside (lo, hi) to `points`.
    void add_cutpoints(double lo, double hi, std::vector<double>& points) const
    {
        for (int i = 0; i <= count_; ++i)
            if (x_[slot(i)] > lo && x_[slot(i)] < hi) points.push_back(x_[slot(i)]);
    }

private:
    int count_;
    std::array<double, max_intervals + 1> x_{};
    std::array<double, max_intervals + 1> log_s_{};
    std::array<double, max_intervals + 1> hazard_{};
    double tail_hazard_ = 0.0;
};

/// The subjects entered by calendar time s.
struct Entered {
    const AccrualSchedule& accrual;

    double operator()(double s) const
    {
        if (accrual.pieces == 0) return double(accrual.rate) * std::clamp(s, 0.0, double(accrual.period));
        double subjects = 0.0;
        for (int j = 1; j <= accrual.pieces; ++j)
            subjects += double(accrual.rates[slot(j)]) *
                        std::clamp(s - double(accrual.starts[slot(j)]), 0.0, double(accrual.lengths[slot(j)]));
        return subjects;
    }

    /// The times since entry t at which E(T - t) has a kink, inside (0, T).
    void add_kinks(double T, std::vector<double>& points) const
    {
        const auto add = [&](double s) {
            if (T - s > 0.0 && T - s < T) points.push_back(T - s);
        };
        if (accrual.pieces == 0) {
            add(accrual.period);
            return;
        }
        for (int j = 1; j <= accrual.pieces; ++j) {
            add(accrual.starts[slot(j)]);
            add(double(accrual.starts[slot(j)]) + accrual.lengths[slot(j)]);
        }
    }
};

struct Integrand {
    ExactCurve baseline;
    ExactCurve treatment_censoring;
    ExactCurve control_censoring;
    Entered entered;
    double treatment_weight;
    double control_weight;
    double rho;
    double tau;
    double T;

    double operator()(double t) const
    {
        double log_s = 0.0;
        double hazard = 0.0;
        baseline.at_time(t, log_s, hazard);
        if (!std::isfinite(hazard) || hazard == 0.0) return 0.0; // an emptied risk set, or no events
        double log_g1 = 0.0;
        double log_g2 = 0.0;
        double unused = 0.0;
        treatment_censoring.at_time(t, log_g1, unused);
        control_censoring.at_time(t, log_g2, unused);
        const double g1 = std::exp(log_g1);
        const double g2 = std::exp(log_g2);
        const double below = treatment_weight * g1 + control_weight * g2;
        if (!(below > 0.0)) return 0.0;
        const double s = std::exp(log_s);
        // std::pow gives 1 for a zero base to the power 0, as the weight needs.
        const double weight = std::pow(s, 2.0 * rho) * std::pow(-std::expm1(log_s), 2.0 * tau);
        return weight * g1 * g2 / below * entered(T - t) * hazard * s;
    }
};

// Gauss-Kronrod 7-15 nodes on [-1, 1] (the positive half and 0) and
// weights, as QUADPACK's qk15 tabulates them; the Gauss weights belong to the
// odd-numbered nodes.
constexpr std::array<double, 8> kronrod_nodes{0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                                              0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                                              0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                                              0.207784955007898467600689403773245, 0.0};
constexpr std::array<double, 8> kronrod_weights{
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204, 0.104790010322250183839876322541518,
    0.140653259715525918745189590510238, 0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr std::array<double, 4> gauss_weights{0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                                              0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

struct Estimate {
    double value;
    double error;
};

Estimate kronrod(const Integrand& f, double a, double b)
{
    const double centre = 0.5 * (a + b);
    const double half = 0.5 * (b - a);
    const double middle = f(centre);
    double kronrod_sum = kronrod_weights[7] * middle;
    double gauss_sum = gauss_weights[3] * middle;
    for (std::size_t j = 0; j < 7; ++j) {
        const double dx = half * kronrod_nodes[j];
        const double pair = f(centre - dx) + f(centre + dx);
        kronrod_sum += kronrod_weights[j] * pair;
        if (j % 2 == 1) gauss_sum += gauss_weights[j / 2] * pair;
    }
    return {kronrod_sum * half, std::abs((kronrod_sum - gauss_sum) * half)};
}

// Halving stops here: a stretch of 2^-40 of the analysis time holds nothing
// that the single-precision result could see.
constexpr int deepest_halving = 40;

double adaptive(const Integrand& f, double a, double b, double tolerance, int depth)
{
    const Estimate whole = kronrod(f, a, b);
    if (whole.error <= tolerance || depth >= deepest_halving) return whole.value;
    const double middle = 0.5 * (a + b);
    return adaptive(f, a, middle, 0.5 * tolerance, depth + 1) + adaptive(f, middle, b, 0.5 * tolerance, depth + 1);
}

// Relative to the whole integral: ten thousand times below what the scale
// needs, and still well above double precision's rounding.
constexpr double relative_tolerance = 1.0e-10;

} // namespace

double curve_null_variance(const AccrualSchedule& accrual, double rho, double tau, double T,
                           const VarianceCurves& curves)
{
    if (!(T > 0.0)) return 0.0;
    const Integrand f{ExactCurve(curves.baseline),
                      ExactCurve(curves.treatment_censoring),
                      ExactCurve(curves.control_censoring),
                      Entered{accrual},
                      curves.allocation.treatment_weight,
                      curves.allocation.control_weight,
                      rho,
                      tau,
                      T};
    std::vector<double> points{0.0, T};
    f.baseline.add_cutpoints(0.0, T, points);
    f.treatment_censoring.add_cutpoints(0.0, T, points);
    f.control_censoring.add_cutpoints(0.0, T, points);
    f.entered.add_kinks(T, points);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());

    // A first estimate sets the error each smooth stretch may have.
    double first = 0.0;
    for (std::size_t j = 1; j < points.size(); ++j) first += kronrod(f, points[j - 1], points[j]).value;
    const double tolerance = relative_tolerance * std::abs(first);
    if (tolerance == 0.0) return 0.0;
    double sum = 0.0;
    for (std::size_t j = 1; j < points.size(); ++j) {
        const double share = (points[j] - points[j - 1]) / T;
        sum += adaptive(f, points[j - 1], points[j], tolerance * share, 0);
    }
    return sum * curves.allocation.factor;
}

void curve_null_variances(const AccrualSchedule& accrual, float rho, float tau, int K, const AnalysisArray& times,
                          AnalysisArray& V, const VarianceCurves& curves)
{
    for (int k = 1; k <= K; ++k)
        V[slot(k)] = static_cast<float>(curve_null_variance(accrual, rho, tau, times[slot(k)], curves));
}

} // namespace trialsim
