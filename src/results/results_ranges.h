#pragma once
// The ranges that a run's results can take: counts between 0 and the number
// of simulations, probabilities between 0 and 1, means and times that are
// finite and not negative. A document read from a file that holds a value
// outside them (an edited or damaged file) is refused, so that no chart or
// sweep shows a power of 5 or -5 subjects.

#include <string>

#include "results/run_results.h"

namespace trialsim {

/// "field 'statistics[0].power' is 5, outside 0 to 1" for the first value
/// outside its range (paths as a results document names them); empty when
/// every value is inside.
std::string value_out_of_range(const RunResults& results);

} // namespace trialsim
