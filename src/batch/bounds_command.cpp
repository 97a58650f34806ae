#include "batch/command.h"

namespace trialsim::batch {
void add_bounds_command(CLI::App&, CommandStreams, int&) {}
}
