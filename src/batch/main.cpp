// trialsim-batch: the trial simulator's routines without a display.

#include <iostream>

#include <unistd.h>

#include "batch/command.h"

int main(int argc, char** argv)
{
    using namespace trialsim::batch;
    return run_batch(argc, argv, {std::cout, std::cerr}, isatty(STDERR_FILENO) == 1);
}
