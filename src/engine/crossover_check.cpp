#include "engine/crossover_check.h"

#include <cstddef>

#include "boundaries/diagnostic.h"
#include "engine/survival_curve.h"
#include "engine/trial_generator.h"

namespace trialsim {

namespace {

// A subject who crosses over at a time point draws event times from the other
// group's distribution until one lies beyond the point. When fewer than one
// draw in a million can give such a time (none at all when the other group's
// longest time comes before the point), that loop does not end in any useful
// time, so the design is refused before its first trial.
constexpr float smallest_share_beyond_crossover = 1.0e-6f;

// The event time at u of a subject who follows the group's own distribution,
// as the trial generator inverts it: the later, the smaller u.
float event_time_at(const TrialModel& model, bool control, float u, DiagnosticSink& quiet)
{
    if (control) return time_for_survival(model.baseline, u);
    if (model.treatment_by_hazard_ratios)
        return hazard_ratio_time_for_survival(model.hazard_ratio_alternative, u, quiet);
    return time_for_survival(model.alternative, u);
}

// An earlier point at or before point m whose rate crosses every subject
// (every draw is at most 1) takes all subjects who could reach point m.
bool taken_before(const CrossoverPoints& points, int m)
{
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    for (int j = 1; j < m; ++j)
        if (points.rates[at(j)] >= 1.0f && points.times[at(j)] <= points.times[at(m)]) return true;
    return false;
}

// The first point of one direction (control subjects: drop-in) at which a
// subject can cross over but the other group has almost no event time beyond
// the point; 0 when there is none. A rate below 0 never crosses; a rate of 0
// crosses on a draw of exactly 0.
int unending_crossover(const TrialModel& model, bool control)
{
    NullDiagnostics quiet;
    const CrossoverPoints& points = control ? model.dropin : model.dropout;
    const float own_longest = event_time_at(model, control, 0.0f, quiet);
    const float other_rarely = event_time_at(model, !control, smallest_share_beyond_crossover, quiet);
    for (int m = 1; m <= points.count; ++m) {
        const auto at = static_cast<std::size_t>(m);
        const float point = points.times[at];
        const bool can_cross = points.rates[at] >= 0.0f && own_longest > point && !taken_before(points, m);
        if (can_cross && !(other_rarely > point)) return m;
    }
    return 0;
}

} // namespace

std::optional<RunRefusal> unending_crossover_refusal(const TrialModel& model)
{
    for (const bool control : {true, false}) {
        const int m = unending_crossover(model, control);
        if (m == 0) continue;
        const CrossoverPoints& points = control ? model.dropin : model.dropout;
        return RunRefusal{control ? RefusalKind::unending_drop_in : RefusalKind::unending_drop_out,
                          points.times[static_cast<std::size_t>(m)]};
    }
    return std::nullopt;
}

} // namespace trialsim
