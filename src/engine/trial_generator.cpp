#include "engine/trial_generator.h"

#include "engine/subtractive_generator.h"
#include "engine/trial_sample.h"

namespace trialsim {

TrialModel::TrialModel(const TrialDesign& design)
    : accrual_period(design.accrual_period),
      baseline(baseline_curve(design)),
      alternative(alternative_curve(design)),
      hazard_ratio_alternative(trialsim::hazard_ratio_alternative(design, baseline)),
      treatment_by_hazard_ratios(design.alt_method > 1.5f),
      control_censoring(control_censoring_curve(design)),
      treatment_censoring(treatment_censoring_curve(design)),
      dropin{design.dropin_points, design.dropin_times, design.dropin_rates},
      dropout{design.dropout_points, design.dropout_times, design.dropout_rates}
{
}

namespace {

enum class Group { control, treatment };

// The random stream as generate_trial consumes it.
struct Draws {
    SubtractiveGenerator& generator;
    int& seed;
    float operator()() { return uniform_random(generator, seed); }
};

struct Context {
    const TrialModel& model;
    DiagnosticSink& diagnostics;
    Draws& draw;
};

// The event time of a subject who follows `group`'s own survival, at u.
float own_event_time(const Context& c, Group group, float u)
{
    if (group == Group::control) return time_for_survival(c.model.baseline, u);
    if (c.model.treatment_by_hazard_ratios)
        return hazard_ratio_time_for_survival(c.model.hazard_ratio_alternative, u, c.diagnostics);
    return time_for_survival(c.model.alternative, u);
}

Group other(Group group)
{
    return group == Group::control ? Group::treatment : Group::control;
}

// The first crossover point before the event that a draw accepts moves the
// subject to the other group: a new event time from the other group's
// survival, first at the subject's own u, then at fresh draws, until it lies
// beyond that point. Points at or after the event cost no draw.
float event_after_crossover(const Context& c, Group group, float event, float u)
{
    const CrossoverPoints& points = group == Group::control ? c.model.dropin : c.model.dropout;
    for (int m = 1; m <= points.count; ++m) {
        const float point = points.times[static_cast<std::size_t>(m)];
        if (event <= point) continue;
        if (c.draw() > points.rates[static_cast<std::size_t>(m)]) continue;
        for (;;) {
            event = own_event_time(c, other(group), u);
            if (event > point) return event;
            u = c.draw();
        }
    }
    return event;
}

void generate_subject(const Context& c, Group group, TrialSample& sample, int i)
{
    const auto at = static_cast<std::size_t>(i);
    sample.entry_times[at] = c.draw() * c.model.accrual_period;
    const float u = c.draw();
    sample.event_times[at] = event_after_crossover(c, group, own_event_time(c, group, u), u);
    const float w = c.draw();
    const SurvivalCurve& censoring =
        group == Group::control ? c.model.control_censoring : c.model.treatment_censoring;
    sample.censoring_times[at] = time_for_survival(censoring, w);
    sample.groups[at] = group == Group::control ? 0.0f : 1.0f;
}

} // namespace

void generate_trial(int n, TrialSample& sample, int& seed, SubtractiveGenerator& generator,
                    const TrialModel& model, DiagnosticSink& diagnostics)
{
    Draws draw{generator, seed};
    const Context context{model, diagnostics, draw};
    const int control_size = n / 2;
    for (int i = 1; i <= control_size; ++i) generate_subject(context, Group::control, sample, i);
    for (int i = control_size + 1; i <= n; ++i) generate_subject(context, Group::treatment, sample, i);
}

} // namespace trialsim
