#pragma once
// Keys that a design holds but does not read: the stopping boundary's
// method decides which of its keys count (haybittle_b under method 3 only),
// and a dialog's own choice which of its keys (futility_boundary only with
// futility 2, hazard_ratios only with alt_method 2), and a design option in
// use replaces keys (analysis_times under analyses at numbers of events, the
// accrual period and rate under accrual in pieces). A sweep over such a key
// would simulate the same design at every point.

#include <string>
#include <string_view>

namespace trialsim {

struct TrialDesign;

/// Why `design` does not read the key named `name` ("only method 3 (Haybittle type)
/// reads it"); empty when it reads it, or when every design reads the key.
std::string why_key_is_unread(const TrialDesign& design, std::string_view name);

} // namespace trialsim
