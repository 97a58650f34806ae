#pragma once
// A subject who crosses over at a time point draws event times from the other
// group's distribution until one lies beyond the point. When almost no draw
// can give such a time, that loop would not end, so a run refuses the design
// before its first trial.

namespace trialsim {

struct SimulationReport;
struct TrialModel;

/// When a crossover point of `model` can be reached but the other group gives
/// an event time beyond it for fewer than one draw in a million, writes two
/// report lines saying so and returns true; otherwise writes nothing.
bool refuse_unending_crossover(const TrialModel& model, SimulationReport& report);

} // namespace trialsim
