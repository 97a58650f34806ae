#pragma once
// One simulated trial per replicate: entry, event and censoring times of every
// subject, with a single crossover between the groups at the noncompliance
// time points.

#include "design/trial_design.h"
#include "engine/accrual_schedule.h"
#include "engine/survival_curve.h"

namespace trialsim {

class DiagnosticSink;
struct SubtractiveGenerator;
struct TrialSample;

/// Noncompliance time points of one direction and the share of subjects
/// crossing at each.
struct CrossoverPoints {
    int count = 0;
    IntervalArray times{}; // [1..count]
    IntervalArray rates{}; // [1..count]
};

/// What every replicate of a run is drawn from, built once per run from the
/// design. Not copyable: `hazard_ratio_alternative` points at `baseline`.
struct TrialModel {
    explicit TrialModel(const TrialDesign& design);
    TrialModel(const TrialModel&) = delete;
    TrialModel& operator=(const TrialModel&) = delete;

    AccrualSchedule accrual;
    float allocation_treatment = 1.0f; // the allocation ratio treatment : control
    float allocation_control = 1.0f;
    SurvivalCurve baseline;                          // control group's own event distribution
    SurvivalCurve alternative;                       // treatment's, when given by survival probabilities
    HazardRatioAlternative hazard_ratio_alternative; // treatment's, when given by hazard ratios
    bool treatment_by_hazard_ratios = false;         // alt_method above 1.5
    SurvivalCurve control_censoring;
    SurvivalCurve treatment_censoring;
    CrossoverPoints dropin;  // control to treatment
    CrossoverPoints dropout; // treatment to control
};

/// Fills subjects 1..n of `sample`: the control group first, then treatment,
/// sized by treatment_group_size (1:1: 1..n/2 truncated control). Per
/// subject, in this order: entry = entry_time(accrual, U), U * accrual_period
/// with one period; u = U and the event time from the own group's inverse
/// survival at u; for each crossover point before that event a draw v,
/// crossing when v <= rate, the new event time then coming from the other
/// group at u and at fresh draws until it lies beyond the point (one
/// crossover at most); w = U and the censoring time from the group's
/// censoring curve. Every U is a call of uniform_random(generator, seed).
/// A sample with room for fewer than n subjects is grown first.
void generate_trial(int n, TrialSample& sample, int& seed, SubtractiveGenerator& generator, const TrialModel& model,
                    DiagnosticSink& diagnostics);

} // namespace trialsim
