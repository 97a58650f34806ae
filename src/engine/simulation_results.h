#pragma once
// What a simulation run leaves besides its report: the design as the run
// found it and what happened at each analysis. The results files are written
// from it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "design/trial_design.h"
#include "engine/operating_characteristics.h"
#include "numerics/subtractive_generator.h"

namespace trialsim {

/// Per statistic [1..5]: how many replicates rejected the null hypothesis.
using RejectionCounts = std::array<int, max_statistics + 1>;

/// Why a run did not simulate a design.
enum class RefusalKind {
    too_many_subjects, // the accrual gives more than largest_sample_size subjects
    // A subject who crosses over at `crossover_time` would need an event time
    // of the other group after it, which almost no draw gives:
    unending_drop_in,  // a control subject dropping in (treatment times)
    unending_drop_out, // a treated subject dropping out (control times)
    // Analyses at numbers of events whose counts or latest times no longer fit
    // the analyses or the subjects (their categories confirmed again since).
    event_analyses_misfit,
    // An allocation ratio that leaves a group without subjects at the
    // design's sample size (its categories confirmed again since).
    empty_group,
    // The machine could not give the storage of the run's trials and workers.
    storage_refused,
};

struct RunRefusal {
    RefusalKind kind = RefusalKind::too_many_subjects;
    float crossover_time = 0;
    friend bool operator==(const RunRefusal&, const RunRefusal&) = default;
};

struct SimulationResults {
    /// False when the run refused the design (more than largest_sample_size
    /// subjects, a crossover that could never draw an event time beyond its
    /// point, or storage the machine could not give); the
    /// report then says why, and nothing was counted.
    bool simulated = false;
    /// When refused: why.
    std::optional<RunRefusal> refused;
    /// The design before the run changed its working storage: its entry
    /// texts and choices, and the seed the run started from. Its
    /// num_simulations is the number of replicates done.
    TrialDesign design;
    /// Where the random stream stood when the run began: the generator as
    /// the run found it, when it had been seeded by an earlier run (a run of
    /// the same program that continues the stream). Empty when the run seeded
    /// it, starting from the design's seed.
    std::optional<SubtractiveGenerator> stream_start;
    int sample_size = 0;
    /// Per statistic [1..5]: the null variance at each analysis [1..K], the
    /// information scale its boundaries were found on.
    std::array<AnalysisArray, max_statistics + 1> null_variances{};
    /// The replicates done: num_simulations, or fewer when the run was stopped.
    int replicates_done = 0;
    /// Per statistic: the replicates that rejected, and the sum of their stopping times.
    RejectionCounts rejections{};
    StatisticArray stop_time_sum{};
    OperatingCharacteristics tally;
    /// Analyses at numbers of events: per analysis [1..K] the calendar time of
    /// its look in each replicate, in replicate order (whether or not the
    /// statistics were still running there), and the sum of the events seen.
    std::array<std::vector<float>, max_analyses + 1> look_times{};
    std::array<std::int64_t, max_analyses + 1> look_events_sum{};
};

} // namespace trialsim
