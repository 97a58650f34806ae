#pragma once
// Reals as text that reads back to the same number, for the results files.

#include <string>

namespace trialsim {

/// The shortest decimal that reads back to `value` as a double.
std::string shortest_text(double value);

/// The shortest decimal that reads back to `value` as a float: 0.1f is
/// "0.1", not the "0.10000000149011612" of its exact double.
std::string shortest_text(float value);

/// The double that the shortest decimal of `value` reads back to.
double decimal_value(float value);

} // namespace trialsim
