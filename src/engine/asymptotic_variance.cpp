#include "engine/asymptotic_variance.h"

#include <cmath>

namespace trialsim {

namespace {

constexpr float integration_step = 0.01f; // years
constexpr float half_step = 0.005f;
constexpr float censoring_floor = 1.0e-5f;

// Length of the entry period whose subjects are still followed m years after
// entry at the analysis time T; everyone is followed up to T - R.
float followed_entry_length(float m, float T, float R)
{
    const float always_followed = T - R;
    return m <= always_followed ? R : T - m;
}

// Average density of the baseline event time on interval i.
float average_density(const SurvivalCurve& baseline, int i)
{
    return (baseline.survival[i - 1] - baseline.survival[i]) / (baseline.cutpoints[i] - baseline.cutpoints[i - 1]);
}

/// The subjects entered at least m years before T, per unit of `scale`:
/// the entry length with one period (the rate is the scale), the subjects
/// the pieces accrued by T - m with pieces (scale 1).
struct FollowedEntry {
    float R = 0.0f;
    const AccrualSchedule* pieces = nullptr;

    float operator()(float m, float T) const
    {
        return pieces == nullptr ? followed_entry_length(m, T, R) : accrued_by(*pieces, T - m);
    }
};

float piece_integral(float lo, float hi, float T, float rho, float tau, const VarianceCurves& curves,
                     FollowedEntry followed)
{
    float sum = 0.0f;
    // Both accumulate step by step in single precision; the remainder below
    // absorbs where the rounded step ends fall relative to hi.
    float u = lo + integration_step;
    float m = lo + half_step;
    while (u <= hi) {
        sum = sum + variance_integrand(m, rho, tau, curves) * followed(m, T) * integration_step;
        u = u + integration_step;
        m = m + integration_step;
    }
    u = u - integration_step;
    m = (u + hi) / 2.0f;
    sum = sum + variance_integrand(m, rho, tau, curves) * followed(m, T) * (hi - u);
    return sum;
}

float variance_at(float scale, FollowedEntry followed, float rho, float tau, float T, const VarianceCurves& curves)
{
    const SurvivalCurve& baseline = curves.baseline;
    const IntervalArray& x = baseline.cutpoints;
    float V = 0.0f;
    int i = 1;
    float d = average_density(baseline, i);
    bool beyond_last_cutpoint = false;
    while (x[i] < T) {
        V = V + piece_integral(x[i - 1], x[i], T, rho, tau, curves, followed) * d;
        if (i == baseline.count) {
            beyond_last_cutpoint = true; // no density is known past x(n)
            break;
        }
        ++i;
        d = average_density(baseline, i);
    }
    if (!beyond_last_cutpoint) {
        V = V + piece_integral(x[i - 1], T, T, rho, tau, curves, followed) * d;
    }
    return V * curves.allocation.factor * scale;
}

} // namespace

VarianceAllocation variance_allocation(float treatment_share)
{
    const float control_share = 1.0f - treatment_share;
    return {2.0f * treatment_share, 2.0f * control_share, 2.0f * treatment_share * control_share};
}

float variance_integrand(float t, float rho, float tau, const VarianceCurves& curves)
{
    const float G2 = survival_at(curves.control_censoring, t);
    const float G1 = survival_at(curves.treatment_censoring, t);
    const float g = curves.allocation.treatment_weight * G1 + curves.allocation.control_weight * G2;
    if (g < censoring_floor) {
        return 0.0f;
    }
    const float S = survival_at(curves.baseline, t);
    // std::pow gives 1 for a zero base to the power 0, as the weight needs.
    return std::pow(1.0f - S, 2.0f * tau) * std::pow(S, 2.0f * rho) * G2 * G1 / g;
}

float variance_piece_integral(float lo, float hi, float T, float R, float rho, float tau, const VarianceCurves& curves)
{
    return piece_integral(lo, hi, T, rho, tau, curves, {R});
}

void asymptotic_variances(float rate, float R, float rho, float tau, int K, const AnalysisArray& times,
                          AnalysisArray& V, const VarianceCurves& curves)
{
    for (int k = 1; k <= K; ++k) {
        V[k] = variance_at(rate, {R}, rho, tau, times[k], curves);
    }
}

void asymptotic_variances(const AccrualSchedule& accrual, float rho, float tau, int K, const AnalysisArray& times,
                          AnalysisArray& V, const VarianceCurves& curves)
{
    if (accrual.pieces == 0) {
        asymptotic_variances(accrual.rate, accrual.period, rho, tau, K, times, V, curves);
        return;
    }
    for (int k = 1; k <= K; ++k) {
        V[k] = variance_at(1.0f, {0.0f, &accrual}, rho, tau, times[k], curves);
    }
}

} // namespace trialsim
