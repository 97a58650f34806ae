#pragma once
// A subject who crosses over at a time point draws event times from the other
// group's distribution until one lies beyond the point. When almost no draw
// can give such a time, that loop would not end, so a run refuses the design
// before its first trial.

#include <optional>

#include "engine/simulation_results.h"

namespace trialsim {

struct TrialModel;

/// When a crossover point of `model` can be reached but the other group gives
/// an event time beyond it for fewer than one draw in a million: the refusal
/// that says so, drop-ins checked first. Otherwise none.
std::optional<RunRefusal> unending_crossover_refusal(const TrialModel& model);

} // namespace trialsim
