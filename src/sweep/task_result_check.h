#pragma once
// What `collect` demands of a Slurm task's result before it joins the sweep:
// a results document of `trialsim-batch run --json` that reads whole, with
// every value in its range, run on exactly the design file of its point, and
// whose varied values are the ones the job's list of points gives. A result
// copied from another task or another job, or a list whose values were
// edited, would otherwise be collected as this point's.

#include <string>
#include <vector>

#include "results/results_reading.h"

namespace trialsim {

struct TaskPoint {
    std::string design_text;         // the point's design file, as --slurm wrote it
    std::vector<std::string> varied; // the keys' names
    std::vector<std::string> values; // the values the list of points gives, one per key
};

/// Why `result_text`, read as `reading` (read_results_document), is not the
/// result of `point`, as a phrase; empty when it is.
std::string task_result_problem(const std::string& result_text, const Reading<RunResults>& reading,
                                const TaskPoint& point);

} // namespace trialsim
