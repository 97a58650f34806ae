#pragma once
// A simulation run with its report: what the desktop program and the batch
// tool call. The engine's run (engine/simulation_run.h) writes no text; this
// one words what it tells and returns into the report, which it replaces from
// line 1.

#include "engine/simulation_run.h"

namespace trialsim {

struct SimulationReport;

/// Echoes the design, runs it and writes the boundary preparation, the
/// subject count, the messages met on the way and the results into `report`.
/// A run stopped early (RunServices::stop_requested) reports the replicates
/// done, N of them, as a run of N would, after one line that says it was
/// stopped. A refused design is echoed and refused with report lines ending
/// "... is not simulated.", which SimulationResults::refusal repeats on one
/// line. Returns what happened at each analysis, counted with the report's
/// counts.
SimulationResults run_reported_simulation(TrialDesign& design, SimulationReport& report,
                                          SubtractiveGenerator& generator, RunServices& services);

} // namespace trialsim
