#pragma once
// The null variance of a weighted logrank score from the curves as the
// replicates draw them: piecewise exponential, each interval with its own
// constant hazard and the last hazard continued beyond the last cutpoint.
// The integral is that of asymptotic_variance.h with the baseline density
// f(t) = h(t) S(t) itself in place of each interval's average density, so
// that a curve cut into more or fewer intervals gives the same scale. It is
// evaluated in double precision by adaptive Gauss-Kronrod quadrature (7 and
// 15 points) over the stretches on which every curve and the entry
// distribution are smooth, to a relative error far below 1.0E-4, and then
// rounded to single precision as the run keeps it.

#include "design/trial_design.h"
#include "engine/accrual_schedule.h"
#include "engine/asymptotic_variance.h"

namespace trialsim {

/// V(T) = f integral over t from 0 to T of W(t)^2 G1 G2 / (w1 G1 + w2 G2)
/// E(T - t) h(t) S(t) dt, where W = S^rho (1 - S)^tau, h the baseline
/// hazard, E(s) the subjects entered by calendar time s (rate min(R, s) for
/// one period, the pieces' accrual otherwise) and f, w1, w2 the allocation's
/// factor and weights. An interval whose survival falls to 0 (an infinite
/// hazard) adds nothing: everyone at risk has the event at once, and tied
/// events that empty the risk set carry no information.
double curve_null_variance(const AccrualSchedule& accrual, double rho, double tau, double T,
                           const VarianceCurves& curves);

/// For k = 1..K, V[k] = curve_null_variance at times[k], in single
/// precision. Entries K+1..12 of V are left untouched.
void curve_null_variances(const AccrualSchedule& accrual, float rho, float tau, int K, const AnalysisArray& times,
                          AnalysisArray& V, const VarianceCurves& curves);

} // namespace trialsim
