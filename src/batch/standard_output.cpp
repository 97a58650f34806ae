/*
 * Closes standard output and turns a failed close into an error line and exit_write_failed, unless
 * an earlier failing status must be kept.
 */
#include <ostream>
#include <string>

#include "batch/command.h"
#include "files/descriptor_stream.h"

namespace trialsim::batch {

int close_standard_output(DescriptorStream& out, std::ostream& err, int status)
{
    const std::string problem = out.close();
    if (problem.empty()) return status;
    err << "trialsim-batch: cannot write to standard output: " << problem << '\n';
    return status == exit_ok ? exit_write_failed : status;
}

} // namespace trialsim::batch
