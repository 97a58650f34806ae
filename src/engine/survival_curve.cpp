/*
 * Evaluates and inverts piecewise exponential curves built from a design's arrays, and inverts a
 * treatment survival given by hazard ratios to the baseline. The scans run over intervals 1..n and
 * stop at the first interval that holds the time or the survival. The hazard-ratio inversion tests
 * each change point with survival_at on the baseline and ends in time_for_survival on the
 * baseline.
 */
#include "engine/survival_curve.h"

#include <cmath>

#include "boundaries/diagnostic.h"

namespace trialsim {

namespace {

constexpr float log_guard = survival_log_guard;
constexpr float smallest_drop = smallest_survival_drop;

std::size_t at(int index) { return static_cast<std::size_t>(index); }

} // namespace

float survival_at(const SurvivalCurve& curve, float t)
{
    if (t <= curve.cutpoints[0]) return 1.0f;
    // Inside x(0)..x(n) the hazard takes no guard; only the extension beyond x(n) takes one, which
    // keeps that hazard finite when s(n) is 0.
    for (int i = 1; i <= curve.count; ++i) {
        if (t <= curve.cutpoints[at(i)]) {
            const float lambda = interval_hazard(curve, i, 0.0f);
            return curve.survival[at(i - 1)] * std::exp(-lambda * (t - curve.cutpoints[at(i - 1)]));
        }
    }
    const int n = curve.count;
    const float lambda = interval_hazard(curve, n, log_guard);
    return curve.survival[at(n)] * std::exp(-lambda * (t - curve.cutpoints[at(n)]));
}

float time_for_survival(const SurvivalCurve& curve, float u)
{
    if (u >= 1.0f) return curve.cutpoints[0];
    // The first chosen interval whose end survival is at or below u holds the time: with s = 1,
    // 0.8, 0.5 and u = 0.6, interval 1 is skipped and interval 2 is inverted from x(1).
    for (int i = 1; i <= curve.count; ++i)
        if (chosen_for_inversion(curve, i) && u >= curve.survival[at(i)])
            return time_after_cutpoint(curve, i - 1, u, interval_hazard(curve, i, curve.inverse_log_guard));
    const int n = curve.count;
    return time_after_cutpoint(curve, n, u, interval_hazard(curve, n, log_guard));
}

float hazard_ratio_time_for_survival(const HazardRatioAlternative& alternative, float u, DiagnosticSink& diagnostics)
{
    const SurvivalCurve& baseline = *alternative.baseline;
    const auto& change_points = alternative.cutpoints;
    const auto& ratios = alternative.ratios;
    const int m = alternative.count;
    if (u >= 1.0f) return baseline.cutpoints[0];

    // On piece j the alternative survival is P * S(t)^HR(j), P the product of
    // S(X(i))^(HR(i) - HR(i+1)) over the change points passed; q is the
    // baseline survival at the wanted time while it lies on piece j.
    int j = 1;
    float p = 1.0f;
    // q = u^(1/HR(1)) is the baseline survival that gives u on piece 1: u = 0.25 and HR(1) = 2
    // give q = 0.5, and S(X(1)) = 0.6 > q moves the search on to piece 2.
    float q = std::pow(u, 1.0f / ratios[1]);
    float s = survival_at(baseline, change_points[1]);
    while (q < s) {
        ++j;
        if (s < smallest_drop) diagnostics.note({DiagnosticKind::tmpp_too_small});
        if (p < smallest_drop) diagnostics.note({DiagnosticKind::rmlp_too_small});
        if (j > m) {
            // Past X(m) the ratio is 1, so P takes its last factor and the baseline is inverted at
            // u / P.
            p = p * std::pow(s, ratios[at(m)] - 1.0f);
            return time_for_survival(baseline, u / p);
        }
        // With HR(2) = 1 the example gives p = 0.6 and q = 0.25 / 0.6 ≈ 0.417.
        p = p * std::pow(s, ratios[at(j - 1)] - ratios[at(j)]);
        q = std::pow(u / p, 1.0f / ratios[at(j)]);
        s = survival_at(baseline, change_points[at(j)]);
    }
    return time_for_survival(baseline, q);
}

SurvivalCurve baseline_curve(const TrialDesign& design)
{
    return {design.baseline_intervals, design.baseline_cutpoints, design.baseline_survival, 0.0f};
}

SurvivalCurve alternative_curve(const TrialDesign& design)
{
    SurvivalCurve curve{design.alt_intervals, design.alt_cutpoints, design.alt_survival, log_guard};
    curve.cutpoints[0] = 0.0f; // the design keeps no element 0: the first interval starts at 0
    return curve;
}

SurvivalCurve control_censoring_curve(const TrialDesign& design)
{
    return {design.cens_control_intervals, design.cens_control_cutpoints, design.cens_control_survival, log_guard};
}

SurvivalCurve treatment_censoring_curve(const TrialDesign& design)
{
    return {design.cens_treat_intervals, design.cens_treat_cutpoints, design.cens_treat_survival, log_guard};
}

HazardRatioAlternative hazard_ratio_alternative(const TrialDesign& design, const SurvivalCurve& baseline)
{
    return {&baseline, design.alt_intervals, design.alt_cutpoints, design.hazard_ratios};
}

} // namespace trialsim
