#pragma once
// A subject's draws, the same for generate_trial and generate_trial_fast:
// they differ only in how a curve is inverted (a SurvivalCurve, or a
// CurveInverse with its hazards computed once) and in how a number is drawn.

#include <cstddef>

#include "design/allocation_ratio.h"
#include "engine/trial_generator.h"
#include "engine/trial_sample.h"

namespace trialsim {

class DiagnosticSink;

/// The curves to invert, of type Curve with time_for_survival(curve, u).
template <typename Curve> struct InvertedCurves {
    const Curve& baseline;
    const Curve& alternative;
    const Curve& control_censoring;
    const Curve& treatment_censoring;
};

/// The steps of generate_trial for one subject; `draw()` gives the next U.
template <typename Curve, typename Draw> struct SubjectDraws {
    const TrialModel& model;
    InvertedCurves<Curve> curves;
    DiagnosticSink& diagnostics;
    Draw& draw;

    // The event time of a subject who follows the own survival of its
    // group (control or treatment), at u.
    float own_event_time(bool control, float u) const
    {
        if (control) return time_for_survival(curves.baseline, u);
        if (model.treatment_by_hazard_ratios)
            return hazard_ratio_time_for_survival(model.hazard_ratio_alternative, u, diagnostics);
        return time_for_survival(curves.alternative, u);
    }

    // The first crossover point before the event that a draw accepts moves
    // the subject to the other group: a new event time from the other
    // group's survival, first at the subject's own u, then at fresh draws,
    // until it lies beyond that point. Points at or after the event cost no
    // draw. A NaN time (from a NaN draw, which no seed the dialogs take
    // gives) ends the search as a time beyond the point would: NaN compares
    // false, and the loop would otherwise never end. Every other time takes
    // the same branch as before.
    float event_after_crossover(bool control, float event, float u) const
    {
        const CrossoverPoints& points = control ? model.dropin : model.dropout;
        for (int m = 1; m <= points.count; ++m) {
            const float point = points.times[static_cast<std::size_t>(m)];
            if (event <= point) continue;
            if (draw() > points.rates[static_cast<std::size_t>(m)]) continue;
            for (;;) {
                event = own_event_time(!control, u);
                if (!(event <= point)) return event;
                u = draw();
            }
        }
        return event;
    }

    void subject(bool control, TrialSample& sample, int i) const
    {
        const auto at = static_cast<std::size_t>(i);
        sample.entry_times[at] = entry_time(model.accrual, draw());
        const float u = draw();
        sample.event_times[at] = event_after_crossover(control, own_event_time(control, u), u);
        const float w = draw();
        sample.censoring_times[at] =
            time_for_survival(control ? curves.control_censoring : curves.treatment_censoring, w);
        sample.groups[at] = control ? 0.0f : 1.0f;
    }

    /// Subjects 1..n: the control group first, then treatment, sized by the
    /// allocation ratio (1:1: n/2 truncated control).
    void subjects(int n, TrialSample& sample) const
    {
        const int control_size = n - treatment_group_size(n, model.allocation_treatment, model.allocation_control);
        for (int i = 1; i <= control_size; ++i) subject(true, sample, i);
        for (int i = control_size + 1; i <= n; ++i) subject(false, sample, i);
    }
};

} // namespace trialsim
