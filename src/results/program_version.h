#pragma once

#include <string_view>

namespace trialsim {

/// The program's version, as `trialsim-batch --version` prints it and the
/// results files carry it.
std::string_view program_version();

} // namespace trialsim
