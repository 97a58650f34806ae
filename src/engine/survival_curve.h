#pragma once
// Piecewise exponential curves: survival probabilities at cutpoints, with a
// constant hazard on each interval (x(i-1), x(i)] and the last interval's
// hazard continued beyond the last cutpoint.

#include <cmath>
#include <cstddef>

#include "design/trial_design.h"

namespace trialsim {

class DiagnosticSink;

struct SurvivalCurve {
    int count = 0;             // n intervals, 1..20
    IntervalArray cutpoints{}; // x(0..n), x(0) the start of the curve
    IntervalArray survival{};  // s(0..n), s(0) = 1
    // Added inside the logarithms of the hazard when the curve is inverted.
    // The baseline curve is inverted with unguarded logarithms (guard 0).
    float inverse_log_guard = 1.0e-10f;
};

/// Keeps the logarithms of tiny survivals finite.
inline constexpr float survival_log_guard = 1.0e-10f;
/// The smallest drop of survival across an interval that the inversion
/// chooses it for; also the threshold of the hazard-ratio diagnostics.
inline constexpr float smallest_survival_drop = 1.0e-6f;

/// The hazard of interval i, (log(s(i-1) + guard) - log(s(i) + guard)) / (x(i) - x(i-1)).
inline float interval_hazard(const SurvivalCurve& c, int i, float guard)
{
    const auto at = [](int index) { return static_cast<std::size_t>(index); };
    return (std::log(c.survival[at(i - 1)] + guard) - std::log(c.survival[at(i)] + guard)) /
           (c.cutpoints[at(i)] - c.cutpoints[at(i - 1)]);
}

/// Whether the inversion may choose interval i: its survival drops by at
/// least smallest_survival_drop.
inline bool chosen_for_inversion(const SurvivalCurve& c, int i)
{
    return c.survival[static_cast<std::size_t>(i - 1)] - c.survival[static_cast<std::size_t>(i)] >=
           smallest_survival_drop;
}

/// The time after cutpoint i at which survival u is reached with hazard
/// lambda: x(i) - log(u / s(i) + 1.0E-10) / lambda.
inline float time_after_cutpoint(const SurvivalCurve& c, int i, float u, float lambda)
{
    const auto at = static_cast<std::size_t>(i);
    return c.cutpoints[at] - std::log(u / c.survival[at] + survival_log_guard) / lambda;
}

/// S(t): 1 at or before x(0); s(i-1) exp(-lambda(i) (t - x(i-1))) inside
/// interval i; beyond x(n) the last hazard continued (guarded logarithms).
float survival_at(const SurvivalCurve& curve, float t);

/// The time t with S(t) = u, by inversion; x(0) for u >= 1. Intervals whose
/// survival drops by less than 1.0E-6 are never chosen.
float time_for_survival(const SurvivalCurve& curve, float u);

/// The treatment group's survival given by piecewise constant hazard ratios
/// HR(1..m) to the baseline on (X(j-1), X(j)], and ratio 1 after X(m).
struct HazardRatioAlternative {
    const SurvivalCurve* baseline = nullptr;
    int count = 0;             // m
    IntervalArray cutpoints{}; // X(1..m)
    IntervalArray ratios{};    // HR(1..m)
};

/// The time at which the hazard-ratio alternative has survival u. Notes
/// tmpp_too_small / rmlp_too_small to `diagnostics` (unit 4) when a piece
/// passed leaves almost no survival, and carries on.
float hazard_ratio_time_for_survival(const HazardRatioAlternative& alternative, float u, DiagnosticSink& diagnostics);

/// The four curves of a design, as the simulation run reads them.
SurvivalCurve baseline_curve(const TrialDesign& design);    // unguarded inversion
SurvivalCurve alternative_curve(const TrialDesign& design); // x(0) = 0, then alt_cutpoints
SurvivalCurve control_censoring_curve(const TrialDesign& design);
SurvivalCurve treatment_censoring_curve(const TrialDesign& design);
HazardRatioAlternative hazard_ratio_alternative(const TrialDesign& design, const SurvivalCurve& baseline);

} // namespace trialsim
