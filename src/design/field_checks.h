#pragma once
// What a design may not hold, whatever the normalisation rules make of an
// entry: values with which a run would compute nonsense or never end. Each
// check sees a field's value after its rule, as it would be stored, and gives
// the reason for refusing it in a few words, or an empty view to accept it.
// The dialogs show "Entries are NOT valid." for a refusal with the reason as
// its second line; the batch tool prints the reason as well.

#include <span>

#include "design/key_rules.h"

namespace trialsim {

/// The latest analysis time, in years. The asymptotic variance integrates in
/// steps of 0.01 year in single precision, where a step no longer advances
/// beyond 262144 years; up to this time it takes at most 100000 steps.
inline constexpr float latest_analysis_time = 1000.0f;

/// The largest rho and tau. The weights S^rho (1 - S)^tau of the statistics
/// with a negative power overflow single precision where S or 1 - S nears 0
/// (both do in every trial). With powers from 0 to 5 a weight lies in [0, 1],
/// and its square stays non-zero in single precision for every simulated trial
/// of up to 7000 subjects, whose S and 1 - S are at least 1/7001
/// (7001^-10 is about 3.5E-39).
inline constexpr float largest_weight_power = 5.0f;

/// The type I error must be below 1.
Refusal type1_error_check(float error);

/// The accrual rate with the period already stored must give at least one
/// subject (the sample size is the whole part of their product).
Refusal sample_size_check(float rate, const TrialDesign& design);

/// The boundary search defines one- and two-sided tests only.
Refusal num_sides_check(int sides);

/// The random number generator must be able to start from the seed
/// (generator_takes_seed).
Refusal seed_check(int seed);

/// times[1..k] must not decrease (equal times are allowed) and must be at
/// most latest_analysis_time.
Refusal analysis_times_check(std::span<const float> times, int k);

/// Event counts counts[1..k] of analyses at numbers of events must be whole
/// numbers of at least 1 and must increase.
Refusal analysis_events_check(std::span<const float> counts, int k);

/// The event counts with the design's sample size stored: no count may be
/// above the number of subjects.
Refusal analysis_events_within_sample(std::span<const float> counts, int k, const TrialDesign& design);

/// Latest times times[1..k] of analyses at numbers of events must be above 0,
/// must increase and must be at most latest_analysis_time.
Refusal latest_analysis_times_check(std::span<const float> times, int k);

/// A curve's right cutpoints cutpoints[1..n] must increase from 0.
Refusal curve_cutpoints_check(std::span<const float> cutpoints, int n);

/// A curve's survival probabilities survival[0..n] (element 0 is 1) must lie
/// in [0, 1] and must not increase.
Refusal curve_survival_check(std::span<const float> survival, int n);

/// The smallest hazard ratio. A ratio below it used to run as 1, which made
/// the reported power the type I error; it is refused instead.
inline constexpr float smallest_hazard_ratio = 1.0e-6f;

/// Hazard ratios ratios[1..n] must be at least smallest_hazard_ratio.
Refusal hazard_ratios_check(std::span<const float> ratios, int n);

/// Crossover rates rates[1..n] are probabilities: in [0, 1].
Refusal crossover_rates_check(std::span<const float> rates, int n);

/// rho[1..m] and tau[1..m] must lie in [0, largest_weight_power].
Refusal rho_check(std::span<const float> rho, int m);
Refusal tau_check(std::span<const float> tau, int m);

} // namespace trialsim
