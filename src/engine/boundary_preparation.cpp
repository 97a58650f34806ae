/*
 * Settles what a run needs before its replicates. prepare_boundaries walks the statistics in
 * order: it computes each one's null variances, settles b under the Haybittle-type method, fills
 * missing variance limits and reports the statistic to the observer. The Siegmund check runs only
 * after the loop, so it reads the filled limits of every statistic.
 */
#include "engine/boundary_preparation.h"

#include <cmath>

#include "boundaries/boundary_search.h"
#include "boundaries/boundary_update.h"
#include "boundaries/normal_distribution.h"
#include "boundaries/sound_boundary.h"
#include "design/trial_design.h"
#include "design/null_variance_scale.h"
#include "engine/asymptotic_variance.h"
#include "engine/null_variance_integral.h"
#include "engine/run_messages.h"
#include "engine/run_observer.h"

namespace trialsim {

namespace {

// Beyond this b the earlier looks of a Haybittle-type design spend nothing
// that single precision can see, so raising b further cannot rescue a search
// that still fails.
constexpr float largest_haybittle_b = 10.0f;

} // namespace

// A ratio whose logarithm is not a number (a negative variance) does not count.
float widest_log_variance_range(const StatisticArray& variance_min, const StatisticArray& variance_max,
                                int num_statistics)
{
    float widest = 0.0f;
    for (int i = 1; i <= num_statistics; ++i) {
        // A zero variance_min gives an infinite range, which is kept; a NaN fails the comparison
        // and is skipped.
        const float range = std::log(variance_max[i] / variance_min[i]);
        if (range > widest) widest = range;
    }
    return widest;
}

void fill_variance_defaults(float& variance_min, float& variance_max, float first_variance, float last_variance)
{
    // Example: null variances of 2.0 first and 9.0 last give limits of 1.0 and 9.0.
    if (variance_min <= 1.0e-8f) variance_min = 0.5f * first_variance;
    if (variance_max <= 1.0e-8f) variance_max = last_variance;
}

bool settle_haybittle_b(float& b, int num_analyses, const AnalysisArray& information, float type1_error, int num_sides,
                        AnalysisArray& cumulative_error, AnalysisArray& upper_boundary, MessageSink& messages)
{
    // Only the last cumulative error is set; each search round works from it and from b.
    cumulative_error[num_analyses] = type1_error;
    for (;;) {
        for (int k = 1; k <= num_analyses; ++k) upper_boundary[k] = b;
        int failed = 0;
        search_boundary(num_analyses, information, cumulative_error, num_sides, failed, upper_boundary);
        keep_boundary_sound(num_analyses, information, cumulative_error, num_sides, failed, upper_boundary);
        if (failed == 0) return true;
        // Checked before raising: at b = 9.95 the next step would pass 10, so the function stops
        // and leaves b at the last value tried.
        if (b + 0.1f > largest_haybittle_b) {
            messages.message({RunMessageKind::haybittle_b_limit, largest_haybittle_b});
            return false;
        }
        messages.message({RunMessageKind::b_too_small});
        b = b + 0.1f;
    }
}

void settle_siegmund_b(float& b, float type1_error, float widest_log_range, MessageSink& messages)
{
    if (b < 0.001f) {
        b = 3.0f;
        messages.message({RunMessageKind::siegmund_b_reset});
    }
    // For b above 1 an infinite range keeps the error infinite, so the loop below would never end.
    if (!std::isfinite(widest_log_range)) {
        // A smallest variance of 0 makes the range infinite: no b meets the test.
        messages.message({RunMessageKind::siegmund_range_not_finite, b});
        return;
    }
    for (;;) {
        const float density = normal_density(b);
        // Example: b = 3 gives phi about 0.00443. With L = 1 the error is 2.667 x 0.00443 + 4 x
        // 0.00443 / 3, about 0.0177.
        const float error = (b - 1.0f / b) * density * widest_log_range + 4.0f * density / b;
        if (error <= type1_error) return;
        messages.message({RunMessageKind::siegmund_b_increase});
        b = b + 0.1f;
    }
}

void prepare_boundaries(TrialDesign& design, int method, int num_analyses, const AnalysisArray& times,
                        const VarianceCurves& curves, RunObserver& observer)
{
    const AccrualSchedule accrual = accrual_schedule(design);
    for (int i = 1; i <= design.num_statistics; ++i) {
        PreparedStatistic prepared;
        prepared.statistic = i;
        prepared.num_analyses = num_analyses;
        AnalysisArray& null_variances = prepared.null_variances;
        if (uses_average_density(design))
            asymptotic_variances(accrual, design.rho[i], design.tau[i], num_analyses, times, null_variances, curves);
        else
            curve_null_variances(accrual, design.rho[i], design.tau[i], num_analyses, times, null_variances, curves);
        // Each statistic writes the same design fields, so boundary_b carries over raises from
        // earlier statistics, and prepared keeps this statistic's own final boundary.
        if (method == method_haybittle) {
            settle_haybittle_b(design.boundary_b, num_analyses, null_variances, design.type1_error, design.num_sides,
                               design.cumulative_error, design.upper_boundary, observer);
            prepared.haybittle_boundary = design.upper_boundary[num_analyses];
        }
        // Written back into the design, so the observer and the Siegmund check both see the
        // defaults where no limits were entered.
        fill_variance_defaults(design.variance_min[i], design.variance_max[i], null_variances[1],
                               null_variances[num_analyses]);
        prepared.variance_min = design.variance_min[i];
        prepared.variance_max = design.variance_max[i];
        observer.statistic_prepared(prepared);
    }
    if (method == method_use_function && design.use_function == use_siegmund)
        settle_siegmund_b(design.boundary_b, design.type1_error,
                          widest_log_variance_range(design.variance_min, design.variance_max, design.num_statistics),
                          observer);
}

} // namespace trialsim
