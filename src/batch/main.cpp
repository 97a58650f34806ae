// trialsim-batch: the trial simulator's routines without a display.

#include <iostream>

#include <unistd.h>

#include "batch/command.h"
#include "files/descriptor_stream.h"

int main(int argc, char** argv)
{
    using namespace trialsim;
    // Standard output goes through a stream that keeps the reason of a failed
    // write, so that output lost to a full disk or a closed descriptor is an
    // error and not a silent success.
    DescriptorStream out(STDOUT_FILENO);
    const int status = batch::run_batch(argc, argv, {out, std::cerr}, isatty(STDERR_FILENO) == 1);
    return batch::close_standard_output(out, std::cerr, status);
}
