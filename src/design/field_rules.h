#pragma once
// Normalisation rules shared by several input fields: the replacements that
// turn an entry that stands for "not given" (0, or 0 or less) into a usable
// default when a dialog is confirmed. Each is announced with its field
// (docs/dialogs.md); an entry whose meaning a replacement would change is
// left as typed for its check to refuse (field_checks.h). Comparisons are as
// stated: "below" is strict, "or less" is not.

#include <span>

namespace trialsim {

/// A count of 0 or less becomes 1.
int at_least_one(int count);

/// An accrual period or rate of 0 or less becomes 10.
float positive_or_ten(float value);

/// A number of sides of 0 or less becomes 2.
int two_sides_unless_given(int sides);

/// The seed the generator uses when the user asks for the built-in one (0).
inline constexpr int built_in_seed = -123457;

/// A seed of 0 becomes built_in_seed.
int built_in_seed_for_zero(int seed);

/// A number of simulations of 0 or less becomes 1000.
int thousand_unless_given(int count);

/// A last analysis time (element k) of 0 or less becomes 10.
void last_time_at_least_zero(std::span<float> times, int k);

/// A type I error of 1.0E-6 or less becomes 0.05.
float type1_error_rule(float error);

/// A Haybittle-type b of 0.01 or less becomes 3.
float haybittle_b_rule(float b);

/// Upper boundaries 1..k of 1.0E-5 or less become 1.96.
void upper_boundary_rule(std::span<float> boundary, int k);

/// If element n (the last cutpoint) is 0 or more and below 1.0E-6, element i
/// becomes i * span / n for i = 1..n, in single precision; element 0 is not
/// touched. A negative last cutpoint stays, for the check to refuse.
void spread_cutpoints_if_last_below(std::span<float> cutpoints, int n, float span);

/// A curve's cutpoints: element 0 becomes 0, then the spreading above with a
/// span of 10 years (survival curves).
void survival_curve_cutpoints(std::span<float> cutpoints, int n);

/// As survival_curve_cutpoints with a span of 20 years (censoring curves).
void censoring_curve_cutpoints(std::span<float> cutpoints, int n);

/// The smallest last survival probability of a curve.
inline constexpr float curve_survival_floor = 1.0e-5f;

/// The alternative curve's cutpoints: the spreading above over 10 years
/// (the array has no element 0: the first interval starts at 0).
void alt_cutpoints_rule(std::span<float> cutpoints, int n);

/// A curve's survival probabilities: element 0 becomes 1; element n of 0 or
/// more and below 1.0E-5 becomes 1.0E-5 (a piecewise exponential curve never
/// reaches 0). A negative element n stays, for the check to refuse.
void curve_survival(std::span<float> survival, int n);

} // namespace trialsim
