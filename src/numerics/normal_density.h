#pragma once
// The standard normal density in single precision, the one every boundary
// computation uses, and its constants, which the vectorised form shares.

namespace trialsim {

/// ln sqrt(2 pi) = 0.9189385175704956, rounded to single precision.
inline constexpr float log_sqrt_two_pi = 0.9189385f;
/// exp of anything at or below this underflows single precision.
inline constexpr float density_exponent_cut = -87.0f;

/// phi(x) = exp(-x*x/2 - ln sqrt(2 pi)), evaluated as exp(-(0.5 x) x - 0.9189385);
/// 0 once the exponent reaches -87 (|x| above about 13.12), where exp would underflow.
float normal_density(float x);

} // namespace trialsim
