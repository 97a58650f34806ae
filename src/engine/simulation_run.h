#pragma once
// The whole Monte Carlo simulation of one trial design.
//
// A run reads the numbers of every confirmed category and also uses a few
// design fields as working storage that stays changed after it: boundary_b
// (raised when too small), upper_boundary and cumulative_error (the boundary
// computations of the last replicate), the default variance_min and
// variance_max, and seed (1 once a negative seed has reseeded the generator,
// so that a second run continues the stream). The generator is never reset by
// a run. The report of the run replaces the previous one from line 1.

#include "engine/simulation_results.h"

namespace trialsim {

struct TrialDesign;
struct SimulationReport;
struct SubtractiveGenerator;
struct RunServices;

/// Echoes the design, prepares the boundaries, simulates num_simulations
/// replicates and writes the results into `report`. A run stopped early
/// (RunServices::stop_requested) reports the replicates done, N of them, as a
/// run of N would, after one line that says it was stopped; the design and
/// the generator are left as such a run leaves them, too. A design whose accrual
/// gives more than 7000 subjects, or whose crossover could never draw an event
/// time beyond its crossover point, is echoed and refused with report lines
/// ending "... is not simulated.", which the results repeat.
/// Returns what happened at each analysis, counted with the report's counts.
SimulationResults run_simulation(TrialDesign& design, SimulationReport& report, SubtractiveGenerator& generator,
                                 RunServices& services);

} // namespace trialsim
