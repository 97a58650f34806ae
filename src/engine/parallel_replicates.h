#pragma once
// The replicate loop of a run spread over several threads, with the result of
// the one-thread loop.
//
// The random stream is one sequence, so the calling thread draws every trial
// in replicate order; the trials are evaluated on any thread, each thread with
// its own analysis set, statistics and boundary tables; the outcomes, the
// diagnostics and the design's working storage are combined in replicate
// order on the calling thread.
//
// Two replicates are independent as long as each reads only what it wrote
// itself. The boundary update of analysis k reads the observed variances and
// boundaries of the earlier analyses, which a replicate writes at every
// analysis it looks at, and the cumulative error and boundary entries it
// writes before it reads them (methods 1 to 3). The one exception is an
// analysis without any subject: it writes nothing, and a later analysis of
// the same replicate reads what the last replicate before it left in those
// columns. Such a replicate is evaluated again on the calling thread once all
// replicates before it are combined, from the tables as they left them.

#include <functional>
#include <memory>

#include "engine/replicate.h"

namespace trialsim {

class DiagnosticSink;
struct SubtractiveGenerator;
struct TrialModel;

/// What the replicate loop reads and the working storage it leaves changed.
struct ReplicateLoop {
    TrialDesign* design = nullptr; // seed, cumulative_error and upper_boundary change as in the one-thread loop
    SubtractiveGenerator* generator = nullptr;
    const TrialModel* model = nullptr;
    const ReplicateRule* rule = nullptr;
    const BoundaryTables* tables = nullptr; // the tables before the first replicate
    DiagnosticSink* diagnostics = nullptr;
    /// Asked before each trial after the first is drawn; once it answers true
    /// no more trials are drawn, and those already drawn are finished. Empty:
    /// never.
    std::function<bool()> stop_requested;
};

/// Receives the outcome of replicate r (1-based), in replicate order, on the
/// calling thread, after the diagnostics of that replicate.
using OutcomeReceiver = std::function<void(const ReplicateOutcome& outcome, int replicate)>;

/// Whether run_parallel_replicates takes the boundary method: 1 to 4.
bool parallel_replicates_cover(int method);

/// The threads that run_parallel_replicates starts for `requested` (0 or
/// less: one per processor core): at least 1, at most max_run_threads and
/// `num_simulations`.
int replicate_thread_count(int requested, int num_simulations);

/// The trials and workspaces of run_parallel_replicates.
struct ParallelStorage;

/// Every trial, workspace and analysis set that run_parallel_replicates uses
/// on `threads` threads (replicate_thread_count), sized for trials of
/// `sample_size` subjects: allocated here, once per run, so that a run whose
/// storage the machine cannot give is refused before it starts. Throws
/// std::bad_alloc then.
std::shared_ptr<ParallelStorage> allocate_parallel_storage(int sample_size, int threads);

/// Generates and evaluates replicates 1..num_simulations on the threads of
/// `storage`, the calling thread included. Equivalent, for every
/// receiver call, diagnostic, design field and generator state, to
///   for r = 1..num_simulations:
///     generate_trial(sample_size, sample, design.seed, generator, model, diagnostics);
///     evaluate_replicate(rule, workspace, design.cumulative_error, design.upper_boundary, diagnostics, outcome);
///     receive(outcome, r);
/// with a workspace whose tables start as `tables`, num_simulations cut to
/// the replicates drawn when a stop is asked for. Methods 1 to 4 only.
/// Returns the number of replicates done.
int run_parallel_replicates(const ReplicateLoop& loop, int num_simulations, ParallelStorage& storage,
                            const OutcomeReceiver& receive);

} // namespace trialsim
