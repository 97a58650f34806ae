#include "sweep/point_run.h"

#include <memory>

#include "design/trial_design.h"
#include "engine/run_services.h"
#include "report/refusal_lines.h"
#include "report/reported_run.h"
#include "numerics/subtractive_generator.h"
#include "report/diagnostics.h"
#include "report/simulation_report.h"

namespace trialsim {

PointRun simulate_design(const TrialDesign& design, const PointRunOptions& options)
{
    PointRun run;
    auto working = std::make_unique<TrialDesign>(design);
    auto report = std::make_unique<SimulationReport>();
    SubtractiveGenerator generator;
    NullDiagnostics quiet;
    bool stopped = false;
    RunServices services{options.diagnostics ? *options.diagnostics : quiet, {}, options.progress};
    services.options.threads = options.threads;
    if (options.stop_requested) services.stop_requested = [&] { return stopped = stopped || options.stop_requested(); };
    const SimulationResults results = run_simulation(*working, *report, generator, services);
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
