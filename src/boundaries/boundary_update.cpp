#include "boundaries/boundary_update.h"

#include "boundaries/boundary_search.h"
#include "boundaries/normal_distribution.h"
#include "boundaries/sound_boundary.h"
#include "boundaries/use_functions.h"

namespace trialsim {

namespace {

constexpr float smallest_information_rise = 1.0e-4f;

// The boundary of a statistic whose information at analysis k is below its
// minimum: no stop at an interim look; the fixed-sample test of the whole
// alpha at the final look of a group sequential design.
float too_little_information(int j, int k, const BoundaryRule& rule, DiagnosticSink& diagnostics)
{
    const int last = rule.num_analyses;
    if (last > 1 && k == last) {
        diagnostics.note({DiagnosticKind::v0_too_large, j});
        int ifault = 0;
        const float z = normal_quantile(1.0f - rule.type1_error / static_cast<float>(rule.num_sides), ifault);
        return ifault == 1 ? no_stop_boundary : z;
    }
    return no_stop_boundary;
}

float searched(int k, const AnalysisArray& v, const AnalysisArray& cumulative_error, const BoundaryRule& rule,
               AnalysisArray& c, BoundarySearch search)
{
    int failed = 0; // a failed search already leaves c(k) = 5.0
    search(k, v, cumulative_error, rule.num_sides, failed, c);
    keep_boundary_sound(k, v, cumulative_error, rule.num_sides, failed, c);
    return c[k];
}

float use_function_boundary(int j, int k, const AnalysisArray& v, float t, const BoundaryRule& rule,
                            AnalysisArray& observed, AnalysisArray& cumulative_error, AnalysisArray& c,
                            BoundarySearch search)
{
    if (k == rule.num_analyses) {
        cumulative_error[k] = rule.type1_error;
        return searched(k, v, cumulative_error, rule, c, search);
    }
    if (t < use_function_fraction_cap) {
        cumulative_error[k] =
            use_function_error(rule.use_function, rule.type1_error, t, rule.boundary_b, v[k], rule.variance_min[j]);
        return searched(k, v, cumulative_error, rule, c, search);
    }
    // Nearly all the information is in: keep this look from stopping and pull
    // its information back halfway to the previous look, so that the later
    // looks still have information fractions left to spend on. The first
    // look has nothing to pull back to and keeps its information.
    if (k > 1) observed[k] = (observed[k] + observed[k - 1]) * 0.5f;
    return no_stop_boundary;
}

float method_boundary(int j, int k, const AnalysisArray& v, float t, const BoundaryRule& rule, AnalysisArray& observed,
                      AnalysisArray& cumulative_error, AnalysisArray& c, BoundarySearch search)
{
    switch (rule.method) {
    case method_error_spending: return searched(k, v, cumulative_error, rule, c, search);
    case method_use_function: return use_function_boundary(j, k, v, t, rule, observed, cumulative_error, c, search);
    case method_haybittle:
        if (k != rule.num_analyses) return rule.boundary_b;
        cumulative_error[k] = rule.type1_error;
        return searched(k, v, cumulative_error, rule, c, search);
    default: return c[k];
    }
}

} // namespace

BoundaryRule make_boundary_rule(const TrialDesign& design, int method, int num_analyses)
{
    BoundaryRule rule;
    rule.method = method;
    rule.use_function = design.use_function;
    rule.num_analyses = num_analyses;
    rule.num_statistics = design.num_statistics;
    rule.type1_error = design.type1_error;
    rule.boundary_b = design.boundary_b;
    rule.num_sides = design.num_sides;
    rule.variance_min = design.variance_min;
    rule.variance_max = design.variance_max;
    return rule;
}

void lifted_information(int k, const AnalysisArray& observed, AnalysisArray& v)
{
    v[1] = observed[1];
    for (int i = 1; i < k; ++i) {
        const float minimum = v[i] + smallest_information_rise;
        v[i + 1] = observed[i + 1] > minimum ? observed[i + 1] : minimum;
    }
}

float information_fraction(float v, float variance_max) { return v <= variance_max ? v / variance_max : 1.0f; }

void update_boundaries(int k, const BoundaryRule& rule, BoundaryTables& tables, AnalysisArray& cumulative_error,
                       AnalysisArray& upper_boundary, DiagnosticSink& diagnostics, BoundarySearch search)
{
    AnalysisArray& c = upper_boundary;
    for (int j = 1; j <= rule.num_statistics; ++j) {
        AnalysisArray& observed = tables.observed_variances[j];
        AnalysisArray& history = tables.boundary_history[j];
        if (observed[k] < rule.variance_min[j]) {
            c[k] = too_little_information(j, k, rule, diagnostics);
        } else {
            for (int i = 1; i < k; ++i) c[i] = history[i];
            AnalysisArray v{};
            lifted_information(k, observed, v);
            const float t = information_fraction(v[k], rule.variance_max[j]);
            c[k] = method_boundary(j, k, v, t, rule, observed, cumulative_error, c, search);
        }
        history[k] = c[k];
    }
}

} // namespace trialsim
