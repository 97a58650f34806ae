#pragma once
// How `trialsim-batch bounds` prints a boundary table, and the last check
// before it does: whatever the boundary routines return, no table shows a
// value that no boundary table can have.

#include <iosfwd>
#include <optional>
#include <string>

#include "boundaries/boundary_table.h"

namespace trialsim::batch {

/// A header line, then one row per analysis: k, the information, the
/// information fraction, the cumulative error ("-" where none is spent) and
/// the boundary.
void print_boundary_table(std::ostream& out, const BoundaryTable& table);

/// The first value of `table` that cannot be printed, described for the user
/// ("analysis 3: the boundary came out as -0.25"): information or a fraction
/// that is not finite, a boundary that is negative or not finite, or a
/// cumulative error outside [0, alpha]. Nothing when every row can be printed.
std::optional<std::string> unprintable_value(const BoundaryTable& table, float alpha);

} // namespace trialsim::batch
