#pragma once
// What a simulation run needs from the program around it: where diagnostics
// go, the beep at the end of the replicates, progress reports, and
// whether the user has asked to stop. The
// batch tool and the tests pass quiet versions; the desktop program passes its
// platform's.

#include <functional>

#include "engine/run_options.h"

namespace trialsim {

class DiagnosticSink;

struct RunServices {
    DiagnosticSink& diagnostics;
    /// Sounds the end of the replicates (frequency in hertz, duration in milliseconds).
    std::function<void(int frequency_hz, int duration_ms)> beep;
    /// Called after each replicate with the replicates done and their total.
    std::function<void(int done, int total)> progress;
    /// Reference or fast computation, and the number of threads.
    RunOptions options{};
    /// Asked between replicates, from the run's thread; true ends the run
    /// early, its results then those of the replicates done (at least one).
    /// Empty: the run goes to the end.
    std::function<bool()> stop_requested{};
};

} // namespace trialsim
