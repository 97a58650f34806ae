/*
 * Builds the designs the benchmarks run. default_design loads the default design, writes it as a
 * design file, parses that text back and passes it through the dialog confirmation code, throwing
 * std::logic_error if either step reports a problem. Every other builder starts from that
 * confirmed design, directly or through large_design, and overwrites fields afterwards.
 * Per-analysis and per-statistic arrays are filled from index 1, survival arrays from index 0.
 * large_logrank_event_design computes its event counts once, in a function-local static.
 */
#include "bench_designs.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <stdexcept>

#include "design_files/design_confirmation.h"
#include "design_files/design_file.h"
#include "design/default_design.h"
#include "design/sample_size.h"
#include "boundaries/diagnostic.h"
#include "design/trial_design.h"
#include "engine/event_driven_times.h"
#include "engine/trial_generator.h"
#include "engine/trial_sample.h"
#include "numerics/subtractive_generator.h"

namespace trialsim::bench {

namespace {

// Copies the list into consecutive slots starting at `first`; the caller keeps first plus the
// list's size within N.
template <std::size_t N>
void set_values(std::array<float, N>& target, std::size_t first, std::initializer_list<float> values)
{
    for (float v : values) target[first++] = v;
}

} // namespace

TrialDesign default_design(int num_simulations)
{
    // Confirmed as the input dialogs' OK would, exactly as a user would.
    TrialDesign design;
    load_default_design(design);
    const DesignFileReading reading = parse_design_file(write_design_file(design));
    // confirm_design_file returns something that tests true when it refuses the contents, so both
    // a parse problem and a refusal end here.
    if (reading.problem || confirm_design_file(reading.contents, design))
        throw std::logic_error("the default design is not accepted by its dialogs");
    // Set after the round trip, so the confirmation only ever sees the default's own simulation
    // count.
    design.num_simulations = num_simulations;
    return design;
}

TrialDesign large_design(int num_simulations)
{
    TrialDesign d = default_design(num_simulations);
    d.num_analyses = 12;
    // Twelve looks at half-unit steps, 0.5 up to 6.0; with the accrual below, 3.5 × 2000 gives the
    // 7000 subjects.
    set_values(d.analysis_times, 1, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 6.0f});
    d.accrual_period = 3.5f;
    d.accrual_rate = 2000.0f;
    d.num_statistics = 5;
    // Five (rho, tau) pairs: (0,0), (1,0), (0,1), (1,1) and (0.5,0.5).
    set_values(d.rho, 1, {0.0f, 1.0f, 0.0f, 1.0f, 0.5f});
    set_values(d.tau, 1, {0.0f, 0.0f, 1.0f, 1.0f, 0.5f});
    set_values(d.variance_min, 1, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    set_values(d.variance_max, 1, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    d.use_function = 1;
    return d;
}

TrialDesign large_logrank_design(int num_simulations)
{
    TrialDesign d = large_design(num_simulations);
    // Only the first pair, rho 0 and tau 0, is counted; the other four stay in the arrays.
    d.num_statistics = 1;
    return d;
}

TrialDesign logrank_design_of_size(int subjects, int num_simulations)
{
    TrialDesign d = large_logrank_design(num_simulations);
    // For example, 20000 / 3.5 is about 5714.29 in float, which can round so that the size comes
    // out at 19999.
    d.accrual_rate = static_cast<float>(subjects) / d.accrual_period;
    while (design_sample_size(d) < subjects) d.accrual_rate = std::nextafter(d.accrual_rate, 1.0e30f);
    // Reached when one ulp step jumps the size past `subjects`.
    if (design_sample_size(d) != subjects) throw std::logic_error("no accrual rate gives the sample size");
    return d;
}

TrialDesign null_logrank_design_of_size(int subjects, int num_simulations)
{
    TrialDesign d = logrank_design_of_size(subjects, num_simulations);
    // Copying the control curve into the alternative makes the two arms identical.
    d.alt_intervals = d.baseline_intervals;
    d.alt_cutpoints = d.baseline_cutpoints;
    d.alt_survival = d.baseline_survival;
    return d;
}

// Declared ahead because the static below calls it before its definition.
static AnalysisArray mean_events_at_analysis_times(const TrialDesign& d);

TrialDesign large_logrank_event_design(int num_simulations)
{
    TrialDesign d = large_logrank_design(num_simulations);
    // Counted once, outside the runs that the benchmark times.
    static const AnalysisArray counts = mean_events_at_analysis_times(d);
    d.event_driven = 1;
    d.num_event_counts = d.num_analyses;
    d.analysis_events = counts;
    return d;
}

static AnalysisArray mean_events_at_analysis_times(const TrialDesign& d)
{
    // A few short trials of the design itself, outside the timed runs.
    const TrialModel model(d);
    const int n = design_sample_size(d);
    // The mean events at each analysis time over a few trials of the design itself.
    constexpr int trials = 20;
    auto sample = std::make_unique<TrialSample>(largest_sample_size);
    SubtractiveGenerator generator;
    NullDiagnostics diagnostics;
    int seed = -7;
    AnalysisArray events{};
    for (int r = 0; r < trials; ++r) {
        generate_trial(n, *sample, seed, generator, model, diagnostics);
        for (int k = 1; k <= d.num_analyses; ++k)
            events[k] += static_cast<float>(events_seen_at(*sample, n, d.analysis_times[k])) / trials;
    }
    // Event thresholds are whole counts: for example, a mean of 1234.45 becomes 1234.
    for (int k = 1; k <= d.num_analyses; ++k) events[k] = std::round(events[k]);
    return events;
}

TrialDesign null_twelve_years_design(int num_simulations)
{
    TrialDesign d = default_design(num_simulations);
    d.alt_method = 1.0f;
    d.alt_intervals = 2;
    set_values(d.alt_cutpoints, 1, {5.0f, 8.0f});
    // Three survival values for the two intervals delimited by cutpoints 5 and 8, starting at
    // index 0.
    set_values(d.alt_survival, 0, {1.0f, 0.5f, 1.0e-5f});
    d.accrual_rate = 200.0f / 3.0f;
    d.num_analyses = 12;
    // The yearly looks 1 to 12, converted to float.
    set_values(d.analysis_times, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    d.num_statistics = 4;
    set_values(d.rho, 1, {0.0f, 1.0f, 0.0f, 1.0f});
    set_values(d.tau, 1, {0.0f, 0.0f, 1.0f, 1.0f});
    set_values(d.variance_min, 1, {0.0f, 0.0f, 0.0f, 0.0f});
    set_values(d.variance_max, 1, {0.0f, 0.0f, 0.0f, 0.0f});
    d.use_function = 1;
    return d;
}

} // namespace trialsim::bench
