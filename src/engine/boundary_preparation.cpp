#include "engine/boundary_preparation.h"

#include <cmath>

#include "boundaries/boundary_search.h"
#include "boundaries/boundary_update.h"
#include "boundaries/sound_boundary.h"
#include "boundaries/normal_distribution.h"
#include "design/trial_design.h"
#include "engine/asymptotic_variance.h"
#include "engine/run_messages.h"
#include "report/free_format.h"
#include "report/results_lines.h"

namespace trialsim {

namespace {

// Beyond this b the earlier looks of a Haybittle-type design spend nothing
// that single precision can see, so raising b further cannot rescue a search
// that still fails.
constexpr float largest_haybittle_b = 10.0f;

void search_haybittle_boundary(TrialDesign& design, int num_analyses, const AnalysisArray& null_variances,
                               RunMessages& messages)
{
    design.cumulative_error[num_analyses] = design.type1_error;
    for (;;) {
        for (int k = 1; k <= num_analyses; ++k) design.upper_boundary[k] = design.boundary_b;
        int failed = 0;
        search_boundary(num_analyses, null_variances, design.cumulative_error, design.num_sides, failed,
                        design.upper_boundary);
        keep_boundary_sound(num_analyses, null_variances, design.cumulative_error, design.num_sides, failed,
                            design.upper_boundary);
        if (failed == 0) return;
        if (design.boundary_b + 0.1f > largest_haybittle_b) {
            messages.write(free_line({"b is not raised beyond", largest_haybittle_b,
                                      ": the last analysis cannot spend the type I error."}));
            return;
        }
        messages.write(b_too_small_line());
        design.boundary_b = design.boundary_b + 0.1f;
    }
}

void fill_variance_defaults(TrialDesign& design, int statistic, int num_analyses, const AnalysisArray& v)
{
    if (design.variance_min[statistic] <= 1.0e-8f) design.variance_min[statistic] = 0.5f * v[1];
    if (design.variance_max[statistic] <= 1.0e-8f) design.variance_max[statistic] = v[num_analyses];
}

// The largest ln(variance_max / variance_min) over the statistics; a ratio
// whose logarithm is not a number (a negative variance) does not count.
float widest_log_variance_range(const TrialDesign& design)
{
    float widest = 0.0f;
    for (int i = 1; i <= design.num_statistics; ++i) {
        const float range = std::log(design.variance_max[i] / design.variance_min[i]);
        if (range > widest) widest = range;
    }
    return widest;
}

void check_siegmund_b(TrialDesign& design, RunMessages& messages)
{
    if (design.boundary_b < 0.001f) {
        design.boundary_b = 3.0f;
        messages.write(siegmund_b_reset_line());
    }
    const float widest = widest_log_variance_range(design);
    if (!std::isfinite(widest)) {
        // A smallest variance of 0 makes the range infinite: no b meets the test.
        messages.write(free_line({"The variance range is not finite, so no b meets the type I error; b stays",
                                  design.boundary_b}));
        return;
    }
    for (;;) {
        const float b = design.boundary_b;
        const float density = normal_density(b);
        const float error = (b - 1.0f / b) * density * widest + 4.0f * density / b;
        if (error <= design.type1_error) return;
        const auto lines = siegmund_b_increase_lines();
        messages.write_pair(lines[0], lines[1]);
        design.boundary_b = design.boundary_b + 0.1f;
    }
}

} // namespace

void prepare_boundaries(TrialDesign& design, int method, int num_analyses, const VarianceCurves& curves,
                        SimulationReport& report, RunMessages& messages)
{
    AnalysisArray null_variances{};
    for (int i = 1; i <= design.num_statistics; ++i) {
        asymptotic_variances(design.accrual_rate, design.accrual_period, design.rho[i], design.tau[i], num_analyses,
                             design.analysis_times, null_variances, curves);
        if (method == method_haybittle) {
            search_haybittle_boundary(design, num_analyses, null_variances, messages);
            write_haybittle_lines(report, i, design.upper_boundary[num_analyses]);
        }
        write_null_variance_lines(report, i, num_analyses, null_variances);
        fill_variance_defaults(design, i, num_analyses, null_variances);
        write_variance_range_lines(report, num_analyses, design.variance_min[i], design.variance_max[i]);
    }
    if (method == method_use_function && design.use_function == 4) check_siegmund_b(design, messages);
}

} // namespace trialsim
