#include "boundaries/boundary_table.h"

#include <cmath>
#include <limits>

namespace trialsim {

BoundaryTable boundary_table(const BoundaryRule& rule, const AnalysisArray& information,
                             const AnalysisArray& cumulative_error, DiagnosticSink& diagnostics)
{
    BoundaryRule one = rule;
    one.num_statistics = 1;
    BoundaryTables tables{};
    tables.observed_variances[1] = information;
    AnalysisArray errors = cumulative_error;
    AnalysisArray upper_boundary{};

    BoundaryTable table;
    table.count = rule.num_analyses;
    for (int k = 1; k <= rule.num_analyses; ++k) {
        BoundaryTableRow& row = table.rows[k];
        AnalysisArray v{};
        lifted_information(k, tables.observed_variances[1], v);
        row.information = v[k];
        row.fraction = information_fraction(v[k], one.variance_max[1]);
        // Methods 2 and 3 write the error of an analysis only where they spend
        // one; a NaN left in place marks the analyses where they do not.
        if (one.method != method_error_spending) errors[k] = std::numeric_limits<float>::quiet_NaN();
        update_boundaries(k, one, tables, errors, upper_boundary, diagnostics);
        row.error_spent = !std::isnan(errors[k]);
        row.cumulative_error = row.error_spent ? errors[k] : 0.0f;
        row.boundary = tables.boundary_history[1][k];
    }
    return table;
}

} // namespace trialsim
