#pragma once
// What a simulation run leaves besides its report: the design as the run
// found it and what happened at each analysis. The results files are written
// from it.

#include <string>

#include "design/trial_design.h"
#include "engine/operating_characteristics.h"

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
    int sample_size = 0;
    OperatingCharacteristics tally;
};

} // namespace trialsim
