/*
 * Draws trials the way generate_trial does, but computes each survival curve's interval hazards
 * and inversion choices once, and runs the random step on generator indices held in local
 * variables. make_curve_inverse fills a CurveInverse and time_for_survival inverts it.
 * FastTrialModel holds one CurveInverse per curve of a model it refers to, so that model must
 * outlive it. generate_trial_fast hands these and a Draws to SubjectDraws to draw the subjects.
 */
#include "engine/fast_trial_generator.h"

#include <cmath>

#include "engine/subject_draws.h"
#include "numerics/subtractive_generator.h"
#include "engine/trial_generator.h"
#include "engine/trial_sample.h"

namespace trialsim {

namespace {

std::size_t at(int index) { return static_cast<std::size_t>(index); }

// uniform_random's step with the state in local variables. Valid while the
// generator needs no seeding: initialised, and a seed that is not negative
// (after the first draw of a trial the seed is 1 or was already at least 0).
class Draws {
public:
    // A generator that is not initialised, or a negative seed, needs uniform_random's seeding. One
    // draw is therefore taken through it and handed out first, and only then are the indices
    // copied.
    Draws(SubtractiveGenerator& generator, int& seed) : generator_(generator)
    {
        if (!generator.initialised || seed < 0) {
            first_ = uniform_random(generator, seed);
            has_first_ = true;
        }
        next_ = generator.next;
        next_prime_ = generator.next_prime;
    }
    // Copies are deleted because each copy would write its indices back when destroyed.
    Draws(const Draws&) = delete;
    Draws& operator=(const Draws&) = delete;
    // Writing the indices back leaves the generator where the draws stopped, so the generator must
    // not be used while a Draws is alive.
    ~Draws()
    {
        generator_.next = next_;
        generator_.next_prime = next_prime_;
    }

    float operator()()
    {
        if (has_first_) {
            has_first_ = false;
            return first_;
        }
        return subtractive_step(generator_.table.data(), next_, next_prime_);
    }

private:
    SubtractiveGenerator& generator_;
    int next_ = 0;
    int next_prime_ = 0;
    float first_ = 0;
    bool has_first_ = false;
};

} // namespace

CurveInverse make_curve_inverse(const SurvivalCurve& curve)
{
    CurveInverse inverse;
    inverse.curve = curve;
    for (int i = 1; i <= curve.count; ++i) {
        inverse.chosen[at(i)] = chosen_for_inversion(curve, i);
        inverse.hazards[at(i)] = interval_hazard(curve, i, curve.inverse_log_guard);
    }
    // The tail beyond the last cutpoint uses the last interval's hazard under survival_log_guard
    // instead of the curve's own guard.
    inverse.tail_hazard = interval_hazard(curve, curve.count, survival_log_guard);
    return inverse;
}

float time_for_survival(const CurveInverse& inverse, float u)
{
    const SurvivalCurve& curve = inverse.curve;
    if (u >= 1.0f) return curve.cutpoints[0];
    // The first chosen interval whose end survival is at most u holds the time. With survival 0.8
    // and 0.5 at cutpoints 1 and 2 and u = 0.6, interval 2 is taken and the time follows cutpoint
    // 1.
    for (int i = 1; i <= curve.count; ++i)
        if (inverse.chosen[at(i)] && u >= curve.survival[at(i)])
            return time_after_cutpoint(curve, i - 1, u, inverse.hazards[at(i)]);
    return time_after_cutpoint(curve, curve.count, u, inverse.tail_hazard);
}

FastTrialModel::FastTrialModel(const TrialModel& trial_model)
    : model(trial_model), baseline(make_curve_inverse(trial_model.baseline)),
      alternative(make_curve_inverse(trial_model.alternative)),
      control_censoring(make_curve_inverse(trial_model.control_censoring)),
      treatment_censoring(make_curve_inverse(trial_model.treatment_censoring))
{}

void generate_trial_fast(int n, TrialSample& sample, int& seed, SubtractiveGenerator& generator,
                         const FastTrialModel& fast, DiagnosticSink& diagnostics)
{
    // With no subjects, the sample, seed and generator are left untouched.
    if (n <= 0) return;
    sample.size_for(n); // allocates only for a sample not yet sized for the run
    Draws draw(generator, seed);
    const SubjectDraws<CurveInverse, Draws> subjects{
        fast.model,
        {fast.baseline, fast.alternative, fast.control_censoring, fast.treatment_censoring},
        diagnostics,
        draw};
    subjects.subjects(n, sample);
}

} // namespace trialsim
