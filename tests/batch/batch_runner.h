/*
 * Runs trialsim-batch with the given arguments on string streams and returns its exit status
 * together with everything it wrote to standard output and standard error.
 */
#pragma once
// trialsim-batch as main() runs it, on string streams.

#include <sstream>
#include <string>
#include <vector>

#include "batch/command.h"

namespace trialsim::batch {

struct BatchOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline BatchOutcome run_batch_on(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    std::vector<const char*> argv{"trialsim-batch"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    BatchOutcome outcome;
    // false: standard error is taken as not a terminal, so the outcome holds no progress line.
    outcome.status = run_batch(static_cast<int>(argv.size()), argv.data(), {out, err}, false);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

} // namespace trialsim::batch
