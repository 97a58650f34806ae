#pragma once
// The --threads option that every simulating command takes.

#include <string>

namespace trialsim::batch {

/// A whole number of threads; 0 for one per processor core. Numbers above the
/// engine's cap are taken as the cap, however many digits they have. Returns
/// the line that refuses `text`, or an empty string.
std::string parse_threads(const std::string& text, int& threads);

/// The option's help text.
std::string threads_help();

} // namespace trialsim::batch
