#pragma once
// The runs of a sweep in memory: what a local sweep, a power curve and a
// collected Slurm job hand to the sweep's files, and what reading a sweep's
// document gives back.

#include <string>
#include <string_view>
#include <vector>

#include "results/run_results.h"

namespace trialsim {

/// One point of a sweep: the varied settings' values, as typed, and the
/// results of the run with them.
struct SweepPointResults {
    std::vector<std::string> values; // in the order of SweepResults::varied
    RunResults results;
};

inline constexpr int sweep_format_version = 1;
inline constexpr std::string_view sweep_format_tag = "trialsim-sweep";

/// The runs of a sweep over one or more design settings.
struct SweepResults {
    std::string program_version;     // of the program that wrote the sweep's document
    std::vector<std::string> varied; // the settings' names, the first one drawn along the x axis
    std::vector<SweepPointResults> points;
};

} // namespace trialsim
