#pragma once
// What a simulation run leaves besides its report: the design as the run
// found it and what happened at each analysis. The results files are written
// from it.

#include <optional>
#include <string>

#include "design/trial_design.h"
#include "engine/operating_characteristics.h"
#include "numerics/subtractive_generator.h"

namespace trialsim {

struct SimulationResults {
    /// False when the run refused the design (more than 7000 subjects, or a
    /// crossover that could never draw an event time beyond its point); the
    /// report then says why, and nothing was counted.
    bool simulated = false;
    /// When refused: the report's lines that say why, on one line.
    std::string refusal;
    /// The design before the run changed its working storage: its entry
    /// texts and choices, and the seed the run started from.
    TrialDesign design;
    /// Where the random stream stood when the run began: the generator as
    /// the run found it, when it had been seeded by an earlier run (a run of
    /// the same program that continues the stream). Empty when the run seeded
    /// it, starting from the design's seed.
    std::optional<SubtractiveGenerator> stream_start;
    int sample_size = 0;
    OperatingCharacteristics tally;
};

} // namespace trialsim
