#include "numerics/kernel_probe.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "numerics/normal_density.h"
#include "numerics/vector_exp.h"
#include "numerics/vector_pow.h"

namespace trialsim {

namespace {

// The kernels follow one particular libm's expf and powf, in its build with
// fused multiply-adds. Another libm, or another build of it, would make the
// fast path's reports differ from the reference's, so each kernel must give
// the library's bits on as many arguments as the other before a set is
// trusted.
constexpr int probes_per_kernel = 40960;

bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The one argument in (-87, -0.9189385] where the unfused build of expf
// rounds differently: the fused build gives 0x1.f45326p-92, the unfused one
// 0x1.f45324p-92.
constexpr float unfused_differs_at = -0x1.f8cbb2p+5f;

// Exponents of the normal density, (-87, -ln sqrt(2 pi)], in even steps, then
// the argument where the builds part.
bool exp_agrees(KernelSet set)
{
    std::vector<float> x(probes_per_kernel);
    const float low = density_exponent_cut;
    const float high = -log_sqrt_two_pi;
    for (int i = 0; i + 1 < probes_per_kernel; ++i)
        x[static_cast<std::size_t>(i)] = high - (high - low) * static_cast<float>(i) / probes_per_kernel;
    x.back() = unfused_differs_at;
    std::vector<float> out(x.size());
    vector_exp(set, x.data(), out.data(), probes_per_kernel);
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!same_bits(out[i], std::exp(x[i]))) return false;
    return true;
}

// Survival probabilities across (0, 1], the neighbourhood of 1 included,
// raised to exponents that the weights of the beta family double into.
bool pow_agrees(KernelSet set)
{
    constexpr float exponents[] = {0.5f, 1.5f, 2.0f, 3.0f, 0.25f, 4.0f, 0.7f, 2.6f, 1.0e-3f, 17.0f};
    constexpr int bases_per_exponent = probes_per_kernel / static_cast<int>(std::size(exponents));
    constexpr int half = bases_per_exponent / 2;
    std::vector<float> x(bases_per_exponent);
    for (int i = 0; i < half; ++i) x[static_cast<std::size_t>(i)] = static_cast<float>(i + 1) / half;
    for (int i = half; i < bases_per_exponent; ++i)
        x[static_cast<std::size_t>(i)] = std::nextafter(1.0f, 0.0f) - static_cast<float>(i - half) * 0x1p-24f;
    std::vector<float> out(x.size());
    for (const float y : exponents) {
        vector_pow(set, x.data(), y, out.data(), bases_per_exponent);
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!same_bits(out[i], std::pow(x[i], y))) return false;
    }
    return true;
}

} // namespace

bool kernels_agree_with_library(KernelSet set) { return exp_agrees(set) && pow_agrees(set); }

} // namespace trialsim
