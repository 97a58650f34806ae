#pragma once
// Shared by the report tests: a heap-held report store and the sample design
// as its six dialogs would leave it once confirmed with the default texts.

#include <memory>
#include <string>
#include <vector>

#include "design/trial_design.h"
#include "report/simulation_report.h"

namespace trialsim::testing {

/// A blank report on the heap (the store is too big for a test's stack frame).
inline std::unique_ptr<SimulationReport> blank_report()
{
    auto report = std::make_unique<SimulationReport>();
    begin_report(*report);
    return report;
}

/// Lines 1..line_count, trailing blanks removed.
inline std::vector<std::string> written_lines(const SimulationReport& report)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= report.line_count; ++i) lines.emplace_back(report_line(report, i));
    return lines;
}

/// Line i as stored, all 300 columns.
inline std::string padded_line(const SimulationReport& report, int i)
{
    return std::string(report.lines[static_cast<std::size_t>(i)].padded());
}

template <std::size_t N>
void set_values(std::array<float, N>& target, std::size_t first, std::initializer_list<float> values)
{
    std::size_t j = first;
    for (float v : values) target[j++] = v;
}

/// The numbers the dialogs parse from the default texts: the final survival 0
/// of each curve stored as 1.0E-5, the Siegmund use function with b = 3.
inline TrialDesign confirmed_default_design()
{
    TrialDesign d;
    d.num_analyses = 9;
    set_values(d.analysis_times, 1, {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f});
    d.accrual_period = 3.0f;
    d.accrual_rate = 300.0f;
    d.type1_error = 0.05f;
    d.num_sides = 2;
    d.seed = 666;
    d.num_simulations = 100;

    d.num_statistics = 2;
    set_values(d.rho, 1, {0.0f, 1.0f});
    set_values(d.tau, 1, {0.0f, 0.0f});

    d.boundary_method = 2;
    d.use_function = 4;
    d.boundary_b = 3.0f;

    d.baseline_intervals = 2;
    set_values(d.baseline_cutpoints, 0, {0.0f, 5.0f, 8.0f});
    set_values(d.baseline_survival, 0, {1.0f, 0.5f, 1.0e-5f});
    d.alt_method = 1.0f;
    d.alt_intervals = 3;
    set_values(d.alt_cutpoints, 1, {1.0f, 3.0f, 8.0f});
    set_values(d.alt_survival, 0, {1.0f, 0.9f, 0.7f, 1.0e-5f});

    d.cens_control_intervals = 2;
    set_values(d.cens_control_cutpoints, 0, {0.0f, 5.0f, 8.0f});
    set_values(d.cens_control_survival, 0, {1.0f, 0.933f, 1.0e-5f});
    d.cens_treat_intervals = 2;
    set_values(d.cens_treat_cutpoints, 0, {0.0f, 5.0f, 8.0f});
    set_values(d.cens_treat_survival, 0, {1.0f, 0.937f, 1.0e-5f});

    d.dropin_points = 5;
    set_values(d.dropin_times, 1, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f});
    set_values(d.dropin_rates, 1, {0.03f, 0.03f, 0.03f, 0.03f, 0.03f});
    d.dropout_points = 5;
    set_values(d.dropout_times, 1, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f});
    set_values(d.dropout_rates, 1, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f});
    return d;
}

} // namespace trialsim::testing
