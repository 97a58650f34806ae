#pragma once
// The whole Monte Carlo simulation of one trial design.
//
// A run reads the numbers of every confirmed category and also uses a few
// design fields as working storage that stays changed after it: boundary_b
// (raised when too small), upper_boundary and cumulative_error (the boundary
// computations of the last replicate), the default variance_min and
// variance_max, and seed (1 once a negative seed has reseeded the generator,
// so that a second run continues the stream). The generator is never reset by
// a run. The run writes no text: it tells `observer` what it meets on the way
// and returns what it counted; report/reported_run.h words both into the
// report.

#include "engine/simulation_results.h"

namespace trialsim {

struct TrialDesign;
struct SubtractiveGenerator;
struct RunServices;
class RunObserver;

/// Prepares the boundaries, simulates num_simulations replicates and counts
/// what they did. A run stopped early (RunServices::stop_requested) counts the
/// replicates done, N of them, as a run of N would; the design and the
/// generator are left as such a run leaves them, too. A design whose accrual
/// gives more than largest_sample_size subjects, whose crossover could never
/// draw an event time beyond its crossover point, or whose trials need more
/// storage than the machine gives, is refused (SimulationResults::refused)
/// before anything is prepared; the generator is seeded all the same.
SimulationResults run_simulation(TrialDesign& design, RunObserver& observer, SubtractiveGenerator& generator,
                                 RunServices& services);

} // namespace trialsim
