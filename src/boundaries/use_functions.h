#pragma once
// The alpha spending ("use") functions of the Lan-DeMets method: the
// cumulative type I error allowed once the information fraction t is reached.

#include "design/design_choices.h"

namespace trialsim {

/// 2 P(Z > z / sqrt(t)) with z = z(1 - alpha / 2): two-sided whatever the
/// number of sides; a failed quantile is taken as it comes (z = 0).
float obrien_fleming_use(float alpha, float t);

/// alpha ln(1 + 1.71828 t), with the single-precision constant 1.71828.
float pocock_use(float alpha, float t);

/// alpha t.
float linear_use(float alpha, float t);

/// phi(b) (b - 1/b) ln(v / v_min) + 4 phi(b) / b: the approximate error of a
/// repeated significance test with the constant boundary b run from
/// information v_min to v.
float siegmund_use(float b, float v, float v_min);

/// The use function chosen by `use_function` (1 to 3 as above, any other
/// value Siegmund) at fraction t, or at information v for Siegmund.
float use_function_error(int use_function, float alpha, float t, float b, float v, float v_min);

} // namespace trialsim
