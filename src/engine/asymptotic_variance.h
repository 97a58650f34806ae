#pragma once
// The null variance of the score of a weighted logrank statistic at each
// analysis, under the design's allocation and entry distribution: the
// information scale of the design.

#include "design/trial_design.h"
#include "engine/accrual_schedule.h"
#include "engine/survival_curve.h"

namespace trialsim {

/// How the integral weighs the groups when a share p of the subjects is
/// treated: the integrand has p G1 + (1 - p) G2 below the line, written as
/// 2p G1 + 2(1 - p) G2 with the factor 2p(1 - p) outside, so that equal
/// allocation computes 1 G1 + 1 G2 and 0.5, the same bits as always.
struct VarianceAllocation {
    float treatment_weight = 1.0f; // 2p
    float control_weight = 1.0f;   // 2(1 - p)
    float factor = 0.5f;           // 2p(1 - p)
};

/// The weights for a treatment share p.
VarianceAllocation variance_allocation(float treatment_share);

/// The curves the variance integral reads: S (baseline survival) and the
/// censoring survivals G1 (treatment) and G2 (control), with the allocation.
struct VarianceCurves {
    const SurvivalCurve& baseline;
    const SurvivalCurve& treatment_censoring;
    const SurvivalCurve& control_censoring;
    VarianceAllocation allocation{};
};

/// W(t)^2 G1 G2 / g with W = S^rho (1 - S)^tau, that is
/// (1 - S)^(2 tau) S^(2 rho) G2 G1 / g, where g = w1 G1 + w2 G2 with the
/// allocation's weights (1:1: G1 + G2); 0 when g < 1.0E-5.
/// 0^0 counts as 1, so rho = tau = 0 weights every time by 1.
float variance_integrand(float t, float rho, float tau, const VarianceCurves& curves);

/// Integral over [lo, hi] of variance_integrand(t) B(t) dt, with B(t) = R for
/// t <= T - R and T - t beyond: a midpoint rule with fixed steps of 0.01
/// whose step ends and midpoints accumulate in single precision, then one
/// midpoint step over the remainder with its true width.
float variance_piece_integral(float lo, float hi, float T, float R, float rho, float tau, const VarianceCurves& curves);

/// For k = 1..K, V[k] = f rate sum over baseline intervals i of
/// d(i) x variance_piece_integral(x(i-1), min(x(i), T), T, R, rho, tau), with
/// T = times[k] and d(i) = (s(i-1) - s(i)) / (x(i) - x(i-1)) the interval's
/// average density and f the allocation's factor (1:1: 0.5). Time beyond the last baseline cutpoint contributes
/// nothing. Entries K+1..12 of V are left untouched.
void asymptotic_variances(float rate, float R, float rho, float tau, int K, const AnalysisArray& times,
                          AnalysisArray& V, const VarianceCurves& curves);

/// The same for the accrual of a schedule: its one period and rate as above;
/// with pieces, rate B(t) becomes the subjects accrued by T - t and the
/// factor is the allocation's alone.
void asymptotic_variances(const AccrualSchedule& accrual, float rho, float tau, int K, const AnalysisArray& times,
                          AnalysisArray& V, const VarianceCurves& curves);

} // namespace trialsim
