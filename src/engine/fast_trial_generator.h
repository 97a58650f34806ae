#pragma once
// generate_trial with the same draws and the same arithmetic, sooner: the
// interval hazards of the curves are computed once per run instead of at every
// inversion (they depend on the curve only), and the random numbers are drawn
// by an inlined copy of uniform_random's step.

#include <array>

#include "design/trial_design.h"
#include "engine/survival_curve.h"

namespace trialsim {

class DiagnosticSink;
struct SubtractiveGenerator;
struct TrialModel;
struct TrialSample;

/// A survival curve ready for inversion.
struct CurveInverse {
    SurvivalCurve curve;
    IntervalArray hazards{};                      // [1..n] with the curve's inverse_log_guard
    std::array<bool, max_intervals + 1> chosen{}; // [1..n] the interval may hold an inverted time
    float tail_hazard = 0;                        // of interval n, guard 1.0E-10
};

CurveInverse make_curve_inverse(const SurvivalCurve& curve);

/// time_for_survival(inverse.curve, u), bit for bit.
float time_for_survival(const CurveInverse& inverse, float u);

/// The curves of a TrialModel ready for inversion; refers to `model`.
struct FastTrialModel {
    explicit FastTrialModel(const TrialModel& model);

    const TrialModel& model;
    CurveInverse baseline;
    CurveInverse alternative;
    CurveInverse control_censoring;
    CurveInverse treatment_censoring;
};

/// generate_trial(n, sample, seed, generator, fast.model, diagnostics), with
/// the same sample, generator state, seed and diagnostics.
void generate_trial_fast(int n, TrialSample& sample, int& seed, SubtractiveGenerator& generator,
                         const FastTrialModel& fast, DiagnosticSink& diagnostics);

} // namespace trialsim
