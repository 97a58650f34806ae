/*
 * Builds the per-run TrialModel from a design and fills one trial per call by running SubjectDraws
 * over the model's curves, with each draw taken from the subtractive generator.
 */
#include "engine/trial_generator.h"

#include "engine/subject_draws.h"
#include "numerics/subtractive_generator.h"
#include "engine/trial_sample.h"

namespace trialsim {

// Members are initialised in declaration order, so baseline is built before
// hazard_ratio_alternative takes its address; that address stays valid because the model cannot be
// copied.
TrialModel::TrialModel(const TrialDesign& design)
    : accrual(accrual_schedule(design)), allocation_treatment(design.allocation_treatment),
      allocation_control(design.allocation_control), baseline(baseline_curve(design)),
      alternative(alternative_curve(design)),
      hazard_ratio_alternative(trialsim::hazard_ratio_alternative(design, baseline)),
      treatment_by_hazard_ratios(design.alt_method > 1.5f), control_censoring(control_censoring_curve(design)),
      treatment_censoring(treatment_censoring_curve(design)), dropin{design.dropin_points, design.dropin_times,
                                                                     design.dropin_rates},
      dropout{design.dropout_points, design.dropout_times, design.dropout_rates}
{}

namespace {

// The random stream as generate_trial consumes it.
struct Draws {
    SubtractiveGenerator& generator;
    int& seed;
    // Each call gives one U, so the order in which SubjectDraws calls it decides which subject and
    // which step each draw goes to.
    float operator()() { return uniform_random(generator, seed); }
};

} // namespace

void generate_trial(int n, TrialSample& sample, int& seed, SubtractiveGenerator& generator, const TrialModel& model,
                    DiagnosticSink& diagnostics)
{
    sample.size_for(n); // allocates only for a sample not yet sized for the run
    Draws draw{generator, seed};
    const SubjectDraws<SurvivalCurve, Draws> subjects{
        model,
        {model.baseline, model.alternative, model.control_censoring, model.treatment_censoring},
        diagnostics,
        draw};
    subjects.subjects(n, sample);
}

} // namespace trialsim
