#pragma once
// The null variance of the score of a weighted logrank statistic at each
// analysis, under equal allocation and uniform entry: the information scale
// of the design.

#include "design/trial_design.h"
#include "engine/survival_curve.h"

namespace trialsim {

/// The curves the variance integral reads: S (baseline survival) and the
/// censoring survivals G1 (treatment) and G2 (control).
struct VarianceCurves {
    const SurvivalCurve& baseline;
    const SurvivalCurve& treatment_censoring;
    const SurvivalCurve& control_censoring;
};

/// W(t)^2 G1 G2 / (G1 + G2) with W = S^rho (1 - S)^tau, that is
/// (1 - S)^(2 tau) S^(2 rho) G2 G1 / (G1 + G2); 0 when G1 + G2 < 1.0E-5.
/// 0^0 counts as 1, so rho = tau = 0 weights every time by 1.
float variance_integrand(float t, float rho, float tau, const VarianceCurves& curves);

/// Integral over [lo, hi] of variance_integrand(t) B(t) dt, with B(t) = R for
/// t <= T - R and T - t beyond: a midpoint rule with fixed steps of 0.01
/// whose step ends and midpoints accumulate in single precision, then one
/// midpoint step over the remainder with its true width.
float variance_piece_integral(float lo, float hi, float T, float R, float rho, float tau, const VarianceCurves& curves);

/// For k = 1..K, V[k] = 0.5 rate sum over baseline intervals i of
/// d(i) x variance_piece_integral(x(i-1), min(x(i), T), T, R, rho, tau), with
/// T = times[k] and d(i) = (s(i-1) - s(i)) / (x(i) - x(i-1)) the interval's
/// average density. Time beyond the last baseline cutpoint contributes
/// nothing. Entries K+1..12 of V are left untouched.
void asymptotic_variances(float rate, float R, float rho, float tau, int K, const AnalysisArray& times,
                          AnalysisArray& V, const VarianceCurves& curves);

} // namespace trialsim
