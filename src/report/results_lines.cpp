#include "report/results_lines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "design/design_choices.h"
#include "report/field_format.h"
#include "report/free_format.h"
#include "report/simulation_report.h"

namespace trialsim {

namespace {

int capped(int count, int capacity) { return std::clamp(count, 0, capacity); }

std::string_view null_heading_suffix(int statistic)
{
    switch (statistic) {
    case 1: return "st statistic under the null";
    case 2: return "nd statistic under the null";
    case 3: return "rd statistic under the null";
    default: return "th statistic under the null";
    }
}

void write_result_heading(SimulationReport& report, int statistic)
{
    switch (statistic) {
    case 1: append_field_line(report, {lit("---------Result of the 1st statistic:-----------")}); break;
    case 2: append_field_line(report, {lit("---------Result of the 2nd statistic:-----------")}); break;
    case 3: append_field_line(report, {lit("---------Result of the 3rd statistic:-----------")}); break;
    default:
        append_field_line(report, {lit("---------Result of the "), I(2), lit("th statistic:-----------")}, {statistic});
        break;
    }
}

void write_power_line(SimulationReport& report, float rho, float tau, int rejected, int num_simulations)
{
    const float replicates = static_cast<float>(num_simulations);
    const float power = static_cast<float>(rejected) / replicates;
    const float standard_error = std::sqrt((1.0f - power) * power / replicates);
    append_field_line(report,
                      {lit("rho ="), F(4, 1), X(3), lit("tau ="), F(4, 1), X(3), lit(" power ="), F(6, 4), X(3),
                       lit("s. d. = "), F(7, 5)},
                      {rho, tau, power, standard_error});
}

void write_user_boundaries(SimulationReport& report, const TrialDesign& d, int analyses)
{
    FieldValues upper;
    upper.add_range(d.upper_boundary, 1, analyses);
    append_field_line(report, {lit("The boundary in test is:"), X(1), repeat(12, {F(6, 2), X(1)})}, upper.view());
    if (d.futility_flag > 1.5f) {
        FieldValues lower;
        lower.add_range(d.futility_boundary, 1, analyses);
        append_field_line(report, {lit("The futility boundary in test is:"), X(1), repeat(12, {F(6, 2), X(1)})},
                          lower.view());
    }
}

void write_spent_errors(SimulationReport& report, const TrialDesign& d, int analyses)
{
    FieldValues values;
    values.add(d.num_analyses);
    for (int k = 1; k <= analyses; ++k) {
        const auto at = static_cast<std::size_t>(k);
        values.add(d.cumulative_error[at] - d.cumulative_error[at - 1]);
    }
    append_field_line(report,
                      {lit("The type-I error: e(1),..., e("), I(2), lit(") are:"), X(1), repeat(12, {F(6, 4), X(1)})},
                      values.view());
}

} // namespace

void write_haybittle_lines(SimulationReport& report, int statistic, float final_boundary)
{
    append_field_line(report, {lit("The c based on the asymptotic null distribution:")});
    append_field_line(report, {lit("  for the "), I(3), lit("th stat is "), F(5, 2)}, {statistic, final_boundary});
}

void write_null_variance_lines(SimulationReport& report, int statistic, int num_analyses,
                               const AnalysisArray& null_variances)
{
    append_field_line(report, {lit("The variances of the "), I(2), lit(null_heading_suffix(statistic)), lit(" are:")},
                      {statistic});
    FieldValues variances;
    variances.add_range(null_variances, 1, capped(num_analyses, max_analyses));
    append_field_line(report, F_count_group(12, variances.view(), 7, 2, 2), variances.view());
}

void write_variance_range_lines(SimulationReport& report, int num_analyses, float variance_min, float variance_max)
{
    if (num_analyses == 1) return;
    append_free_line(report, {"The smallest variance needed and the maximum allowable", "variance are:"});
    const std::array<FieldValue, 2> range{variance_min, variance_max};
    append_field_line(report, F_count_group(2, range, 7, 2, 2), range);
}

void write_information_gap_lines(SimulationReport& report, const std::vector<InformationGap>& gaps)
{
    for (const InformationGap& gap : gaps) {
        const double share = std::abs(gap.observed / gap.null_variance - 1.0);
        const int percent = static_cast<int>(std::lround(100.0 * share));
        const std::string_view side = gap.observed > gap.null_variance ? "% above" : "% below";
        append_field_line(
            report,
            {lit("The observed information of statistic"), I(2), lit(" at the last analysis,"), F(10, 2), lit(", is"),
             I(4), lit(side), lit(" its null variance,"), F(10, 2), lit(".")},
            {gap.statistic, static_cast<float>(gap.observed), percent, static_cast<float>(gap.null_variance)});
    }
    // Closed by an empty line, as each statistic's result is.
    if (!gaps.empty()) append_field_line(report, {});
}

std::string information_gap_note(const InformationGap& gap)
{
    const double share = std::abs(gap.observed / gap.null_variance - 1.0);
    char text[200];
    std::snprintf(text, sizeof text,
                  "statistic %d: the mean observed information at the last analysis, %.2f, is %ld%% %s its null "
                  "variance there, %.2f",
                  gap.statistic, gap.observed, std::lround(100.0 * share),
                  gap.observed > gap.null_variance ? "above" : "below", gap.null_variance);
    return text;
}

void write_subject_count(SimulationReport& report, int subjects)
{
    append_field_line(report, {lit("The total number of subjects simulated ="), I_count(5, subjects)}, {subjects});
}

void write_results(SimulationReport& report, const TrialDesign& d, const RejectionCounts& rejections,
                   const StatisticArray& stop_time_sum, int num_simulations)
{
    append_field_line(report, {lit("The number of simulations = "), I(8)}, {num_simulations});
    append_field_line(report, {});
    append_field_line(report, {lit("The results of simulation for method:"), I(2)}, {d.boundary_method});
    if (d.futility_flag > 1.5f) append_free_line(report, {"Stop for futility is specified."});
    append_field_line(report, {});

    const int analyses = capped(d.num_analyses, max_analyses);
    const float replicates = static_cast<float>(num_simulations);
    for (int i = 1; i <= capped(d.num_statistics, max_statistics); ++i) {
        const auto at = static_cast<std::size_t>(i);
        write_result_heading(report, i);
        write_power_line(report, d.rho[at], d.tau[at], rejections[at], num_simulations);
        if (d.boundary_method == method_user) write_user_boundaries(report, d, analyses);
        if (d.boundary_method == method_error_spending) write_spent_errors(report, d, analyses);
        append_field_line(report, {lit("The average stopping time = "), F(6, 3)}, {stop_time_sum[at] / replicates});
        append_field_line(report, {});
    }
}

void write_stopped_line(SimulationReport& report, int done, int requested)
{
    const std::string line =
        "The run was stopped after " + std::to_string(done) + " of " + std::to_string(requested) + " simulations.";
    store_line(report, next_line(report), line);
}

std::string b_too_small_line() { return format_fields({lit("b is too small.  I will increase b by 0.1")}, {}); }

std::string siegmund_b_reset_line() { return free_line({" b is set to 3."}); }

std::array<std::string, 2> siegmund_b_increase_lines()
{
    return {free_line({" The present b is too small. "}), free_line({" I will increase b by 0.1."})};
}

std::array<std::string, 2> no_entry_lines(float time, int replicate)
{
    return {free_line({"no life enters before", time}), free_line({"no. of simulation=", replicate})};
}

std::vector<std::string> message_lines(const RunMessage& message)
{
    switch (message.kind) {
    case RunMessageKind::b_too_small: return {b_too_small_line()};
    case RunMessageKind::haybittle_b_limit:
        return {
            free_line({"b is not raised beyond", message.value, ": the last analysis cannot spend the type I error."})};
    case RunMessageKind::siegmund_b_reset: return {siegmund_b_reset_line()};
    case RunMessageKind::siegmund_range_not_finite:
        return {
            free_line({"The variance range is not finite, so no b meets the type I error; b stays", message.value})};
    case RunMessageKind::siegmund_b_increase: {
        auto lines = siegmund_b_increase_lines();
        return {lines[0], lines[1]};
    }
    case RunMessageKind::no_entry: {
        auto lines = no_entry_lines(message.value, message.replicate);
        return {lines[0], lines[1]};
    }
    }
    return {};
}

void write_b_too_small(SimulationReport& report) { store_line(report, next_line(report), b_too_small_line()); }

void write_siegmund_b_reset(SimulationReport& report)
{
    store_line(report, next_line(report), siegmund_b_reset_line());
}

void write_siegmund_b_increase(SimulationReport& report)
{
    for (const std::string& line : siegmund_b_increase_lines()) store_line(report, next_line(report), line);
}

void write_no_entry_lines(SimulationReport& report, float time, int replicate)
{
    for (const std::string& line : no_entry_lines(time, replicate)) store_line(report, next_line(report), line);
}

} // namespace trialsim
