/*
 * Runs a copy of a design through run_simulation with a fresh generator and a silent observer, and
 * turns the outcome into a PointRun: stopped, refused with its reason, or simulated with
 * summarized results. Diagnostics go to the caller's sink, or to a NullDiagnostics when none is
 * given.
 */
#include "sweep/point_run.h"

#include <memory>

#include "design/trial_design.h"
#include "engine/run_observer.h"
#include "engine/run_services.h"
#include "engine/simulation_run.h"
#include "numerics/subtractive_generator.h"
#include "report/diagnostics.h"
#include "report/refusal_lines.h"

namespace trialsim {

namespace {

// A point keeps its results, not its report: what the run tells on the way
// (the boundary preparation, messages) is the report's and goes nowhere.
class QuietObserver final : public RunObserver {
public:
    void message(const RunMessage&) override {}
    void statistic_prepared(const PreparedStatistic&) override {}
    void simulating(int) override {}
};

} // namespace

PointRun simulate_design(const TrialDesign& design, const PointRunOptions& options)
{
    PointRun run;
    auto working = std::make_unique<TrialDesign>(design);
    SubtractiveGenerator generator;
    NullDiagnostics quiet;
    bool stopped = false;
    RunServices services{options.diagnostics ? *options.diagnostics : quiet, {}, options.progress};
    services.options.threads = options.threads;
    // The flag latches: once stop_requested returns true, stopped stays true and the caller's
    // function is not polled again.
    if (options.stop_requested) services.stop_requested = [&] { return stopped = stopped || options.stop_requested(); };
    QuietObserver quiet_observer;
    const SimulationResults results = run_simulation(*working, quiet_observer, generator, services);
    // A stop is checked before the refusal, so a stopped run is reported as stopped whatever
    // results holds.
    if (stopped) {
        run.stopped = true;
        run.refusal = "stopped";
        return run;
    }
    if (!results.simulated) {
        run.refusal = refusal_text(*results.refused);
        return run;
    }
    run.simulated = true;
    run.results = summarize_run(results);
    return run;
}

} // namespace trialsim
