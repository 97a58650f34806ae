#include "batch/boundary_table_output.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>

#include "results/real_text.h"

namespace trialsim::batch {

namespace {

std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

// The cumulative error at analysis k is a single-precision sum of k spent
// errors, each addition rounding by up to half a unit in the last place: a
// list that adds up to alpha exactly (Slud and Wei's .001, .001, ...) may
// come out a unit or two above it. Above alpha by more than that rounding
// is an error of the list or of the computation.
float within_rounding(float alpha, int k)
{
    return alpha + static_cast<float>(k) * std::numeric_limits<float>::epsilon() * alpha;
}

} // namespace

void print_boundary_table(std::ostream& out, const BoundaryTable& table)
{
    char line[128];
    std::snprintf(line, sizeof line, "%3s  %14s  %10s  %16s  %10s", "k", "information", "fraction", "cumulative error",
                  "boundary");
    out << line << '\n';
    for (int k = 1; k <= table.count; ++k) {
        const BoundaryTableRow& row = table.rows[k];
        char error[32] = "-";
        if (row.error_spent) std::snprintf(error, sizeof error, "%.7g", static_cast<double>(row.cumulative_error));
        std::snprintf(line, sizeof line, "%3d  %14.7g  %10.6f  %16s  %10.6f", k, static_cast<double>(row.information),
                      static_cast<double>(row.fraction), error, static_cast<double>(row.boundary));
        out << line << '\n';
    }
}

std::optional<std::string> unprintable_value(const BoundaryTable& table, float alpha)
{
    for (int k = 1; k <= table.count; ++k) {
        const BoundaryTableRow& row = table.rows[k];
        const std::string where = "analysis " + std::to_string(k) + ": ";
        if (!std::isfinite(row.information)) return where + "the information came out as " + number(row.information);
        if (!std::isfinite(row.fraction)) return where + "the fraction came out as " + number(row.fraction);
        if (!(std::isfinite(row.boundary) && row.boundary >= 0.0f))
            return where + "the boundary came out as " + number(row.boundary);
        if (row.error_spent && !(row.cumulative_error >= 0.0f && row.cumulative_error <= within_rounding(alpha, k)))
            return where + "the cumulative error came out as " + shortest_text(row.cumulative_error) +
                   ", outside 0 to --alpha " + shortest_text(alpha);
    }
    return std::nullopt;
}

} // namespace trialsim::batch
