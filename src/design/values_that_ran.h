#pragma once
// A few fields run with another value than the one typed: a type1_error of 0
// (or below 1e-6) runs as 0.05. What the results and sweep files call a
// design's value is the one that ran, so that a file never labels a run with
// a value it did not have.

#include <string>
#include <string_view>

namespace trialsim {

struct TrialDesign;

/// The text of the value that the confirmed `design` runs with for the key
/// named `key`, when its rule replaced `typed`; `typed` otherwise.
std::string text_that_ran(const TrialDesign& design, std::string_view key, std::string_view typed);

} // namespace trialsim
