/*
 * Writes the design echo as fixed-layout report lines. write_design_echo calls the helpers in a
 * fixed order, and each appends lines through append_field_line, with a layout of field elements
 * and its values, or through append_free_line. Every count read from the design is clamped by
 * capped before it indexes an array. The event counts, allocation, accrual pieces and use function
 * add lines only when the design selects them.
 */
#include "report/design_echo.h"

#include <algorithm>

#include "design/accrual_pieces.h"
#include "design/allocation_ratio.h"
#include "design/sample_size.h"
#include "design/trial_design.h"
#include "report/field_format.h"
#include "report/simulation_report.h"

namespace trialsim {

namespace {

// Counts come from the design and are trusted to respect its capacities; the
// echo still never reads past an array.
int capped(int count, int capacity) { return std::clamp(count, 0, capacity); }

// "  (       x       S)": one node of a curve or one crossover time and rate.
void write_point_pair(SimulationReport& report, float x, float s)
{
    // x takes an 8-character field with 3 decimals and S a 7-character one with 3 decimals after
    // one blank, which gives the columns shown above.
    append_field_line(report, {X(1), X(1), lit("("), F(8, 3), X(1), F(7, 3), lit(")")}, {x, s});
}

// Nodes 0..intervals of a curve whose node 0 is its anchor (0, 1).
void write_curve(SimulationReport& report, int intervals, const IntervalArray& cutpoints, const IntervalArray& survival)
{
    // j runs to `intervals` inclusive, so a curve of 3 intervals writes 4 lines, node 0 first.
    for (int j = 0; j <= capped(intervals, max_intervals); ++j) {
        write_point_pair(report, cutpoints[static_cast<std::size_t>(j)], survival[static_cast<std::size_t>(j)]);
    }
}

// Points 1..points of a crossover table.
void write_crossover(SimulationReport& report, int points, const IntervalArray& times, const IntervalArray& rates)
{
    // Starts at 1, so index 0 of these tables is never echoed; 0 points leaves only the heading.
    for (int j = 1; j <= capped(points, max_intervals); ++j) {
        write_point_pair(report, times[static_cast<std::size_t>(j)], rates[static_cast<std::size_t>(j)]);
    }
}

// Lines only for a design whose analyses are at numbers of events.
void write_event_counts(SimulationReport& report, const TrialDesign& d)
{
    // Only the value 1 selects analyses at event counts; any other value writes nothing here.
    if (d.event_driven != 1) return;
    const int K = capped(d.num_analyses, max_analyses);
    append_free_line(report, {"The analyses are at these numbers of events instead:"});
    FieldValues counts;
    FieldLayout layout;
    for (int k = 1; k <= K; ++k) {
        const int count = static_cast<int>(d.analysis_events[static_cast<std::size_t>(k)]);
        counts.add(count);
        layout.push_back(X(1));
        layout.push_back(I_count(5, count));
    }
    // The rest of the 12 fields without values: the line ends as the
    // repeated group r(1X, I5) ends it.
    for (int k = K + 1; k <= max_analyses; ++k) {
        layout.push_back(X(1));
        layout.push_back(I(5));
    }
    append_field_line(report, layout, counts.view());
    if (d.latest_times_given == 1) {
        append_free_line(report, {"or at these latest times, whichever comes first:"});
        FieldValues latest;
        // The latest times use the same clamped K as the counts above.
        latest.add_range(d.latest_analysis_times, 1, K);
        append_field_line(report, {repeat(12, {X(1), F(5, 2)})}, latest.view());
        append_free_line(report, {"A count not reached is analysed at its latest time."});
    } else {
        append_free_line(report, {"A count not reached is analysed at the last event."});
    }
    append_free_line(report, {"The information scale is taken at the expected"});
    append_free_line(report, {"times of the counts, the control curve in both groups."});
}

void write_interim_and_statistics(SimulationReport& report, const TrialDesign& d)
{
    append_field_line(report, {lit("The seed = "), I(10)}, {d.seed});
    append_field_line(report, {lit("Number of interim analyses = "), I(2)}, {d.num_analyses});
    append_field_line(report, {lit("Times of the interim analysis are:")});

    FieldValues times;
    // The same clamped count bounds the times, the event counts and their latest times.
    times.add_range(d.analysis_times, 1, capped(d.num_analyses, max_analyses));
    append_field_line(report, {repeat(12, {X(1), F(5, 2)})}, times.view());

    write_event_counts(report, d);

    const int statistics = capped(d.num_statistics, max_statistics);
    FieldValues rho;
    rho.add_range(d.rho, 1, statistics);
    append_field_line(report, {lit("The rho(s) of the statistic(s)  = "), X(1), repeat(5, {F(8, 2), X(1)})},
                      rho.view());
    FieldValues tau;
    tau.add_range(d.tau, 1, statistics);
    append_field_line(report, {lit("The tau(s) of the statistic(s) = "), X(1), repeat(5, {F(8, 2), X(1)})}, tau.view());

    FieldLayout accrual{lit("Accrual period and accrual rate = "), X(1)};
    // The same two values build the layout through F_count_group and fill it, so the fields and
    // values always match in number.
    const std::array<FieldValue, 2> period_rate{d.accrual_period, d.accrual_rate};
    for (const FieldElement& element : F_count_group(2, period_rate, 7, 2, 1)) accrual.push_back(element);
    append_field_line(report, accrual, period_rate);
    append_field_line(report,
                      {lit("Type-I error is "), F(5, 3), lit(" and "), I(1), lit(" sided test has been specified.")},
                      {d.type1_error, d.num_sides});
}

void write_alternative(SimulationReport& report, const TrialDesign& d)
{
    const int intervals = capped(d.alt_intervals, max_intervals);
    // Values up to 1.5, such as 1, take the curve branch; larger ones, such as 2, take the
    // hazard-ratio branch.
    if (d.alt_method <= 1.5f) {
        append_free_line(report, {"(x,S(x)) of the alternative survival function are:"});
        // Node 0 is written at x = 0 whatever alt_cutpoints[0] holds.
        write_point_pair(report, 0.0f, d.alt_survival[0]);
        for (int j = 1; j <= intervals; ++j) {
            write_point_pair(report, d.alt_cutpoints[static_cast<std::size_t>(j)],
                             d.alt_survival[static_cast<std::size_t>(j)]);
        }
        return;
    }
    append_free_line(report, {"The alternative survival distribution is specified"});
    append_free_line(report, {"by the hazard ratio to the baseline survival:"});
    for (int j = 1; j <= intervals; ++j) {
        const auto at = static_cast<std::size_t>(j);
        // Each interval starts at the previous alternative cutpoint, the first at
        // baseline_cutpoints[0]: with 2 intervals the lines cover (b0, a1) and (a1, a2).
        const float start = j == 1 ? d.baseline_cutpoints[0] : d.alt_cutpoints[at - 1];
        append_field_line(report, {X(1), lit("hazard ratio in ("), F(7, 2), X(1), F(7, 2), lit(") is "), F(8, 4)},
                          {start, d.alt_cutpoints[at], d.hazard_ratios[at]});
    }
}

void write_use_function(SimulationReport& report, const TrialDesign& d)
{
    // Only boundary method 2 names a use function.
    if (d.boundary_method != 2) return;
    switch (d.use_function) {
    case 1: append_free_line(report, {"The OBrien & Fleming use function is specified."}); break;
    case 2: append_free_line(report, {"The Pocock use function is specified."}); break;
    case 3: append_free_line(report, {"The linear use function is specified."}); break;
    // Any use_function outside 1..3, including 0 or a negative one, prints the Siegmund text and
    // its b.
    default:
        append_free_line(report, {"The Siegmund (Haybittle-type) use function is"});
        append_free_line(report, {"specified. The b used is:", d.boundary_b});
        break;
    }
}

// Lines only for the options the design uses: a design without them is
// echoed as it always was.
void write_design_options(SimulationReport& report, const TrialDesign& d)
{
    if (uses_allocation_ratio(d)) {
        const int n = design_sample_size(d);
        // The control group gets n minus the treatment group, so the two sizes always add up to
        // the design's sample size.
        const int treatment = treatment_group_size(n, d.allocation_treatment, d.allocation_control);
        append_field_line(report, {lit("Allocation ratio treatment : control = "), F(6, 2), lit(" :"), F(6, 2)},
                          {d.allocation_treatment, d.allocation_control});
        append_field_line(report,
                          {lit("Subjects in the treatment and control group = "), I_count(5, treatment), X(1),
                           I_count(5, n - treatment)},
                          {treatment, n - treatment});
    }
    if (uses_accrual_pieces(d)) {
        append_field_line(report, {lit("Accrual in pieces (length and rate):")});
        for (int j = 1; j <= capped(d.accrual_pieces, max_intervals); ++j) {
            const auto at = static_cast<std::size_t>(j);
            append_field_line(report, {X(2), lit("("), F(8, 3), X(1), F(9, 2), lit(")")},
                              {d.accrual_lengths[at], d.accrual_rates[at]});
        }
        const int subjects = design_sample_size(d);
        // The sample size is taken from design_sample_size here too, not from the pieces just
        // listed.
        append_field_line(report, {lit("Subjects accrued in all pieces = "), I_count(5, subjects)}, {subjects});
    }
}

} // namespace

void write_design_echo(SimulationReport& report, const TrialDesign& d)
{
    write_interim_and_statistics(report, d);
    write_design_options(report, d);

    append_free_line(report, {"(x,S(x)) of the baseline survival function are:"});
    write_curve(report, d.baseline_intervals, d.baseline_cutpoints, d.baseline_survival);
    write_alternative(report, d);

    // These headings go through append_field_line as literals with a leading blank, unlike the
    // free lines around them.
    append_field_line(report, {lit(" Censoring survival function for the control group are:")});
    write_curve(report, d.cens_control_intervals, d.cens_control_cutpoints, d.cens_control_survival);
    append_field_line(report, {lit(" Censoring survival function for the treatment group are:")});
    write_curve(report, d.cens_treat_intervals, d.cens_treat_cutpoints, d.cens_treat_survival);

    append_free_line(report, {"The drop-in rate(s) are:"});
    write_crossover(report, d.dropin_points, d.dropin_times, d.dropin_rates);
    append_free_line(report, {"The drop-out rate(s) are:"});
    write_crossover(report, d.dropout_points, d.dropout_times, d.dropout_rates);

    write_use_function(report, d);
}

} // namespace trialsim
