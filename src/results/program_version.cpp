#include "results/program_version.h"

namespace trialsim {

// The build passes the project's version from CMake, so it is set in one place.
std::string_view program_version() { return TRIALSIM_PROGRAM_VERSION; }

} // namespace trialsim
