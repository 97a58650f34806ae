#include "numerics/seed_streams.h"

#include <cstdint>
#include <limits>

#include "numerics/subtractive_generator.h"

namespace trialsim {

namespace {

constexpr std::int64_t largest_magnitude = std::numeric_limits<int>::max();

/// The start of magnitude m, or nullopt outside 1..largest_magnitude.
std::optional<float> start_of(std::int64_t m)
{
    if (m < 1 || m > largest_magnitude) return std::nullopt;
    return seed_start(static_cast<int>(m));
}

bool own_stream(std::int64_t m)
{
    const std::optional<float> start = start_of(m);
    return start && start_of(m - 1) != start && start_of(m + 1) != start && generator_takes_seed(static_cast<int>(m));
}

// 161803392 - m below 2^25 in magnitude is the only place where a float's
// spacing (at most 2) lets a start stand alone, so the search jumps there
// instead of stepping through the runs of 4 to 128 seeds elsewhere.
constexpr std::int64_t seed_constant = 161803392;
constexpr std::int64_t exact_limit = std::int64_t{1} << 25;

/// The nearest magnitude from `m` in direction `step` (+1 or -1) whose
/// stream is its own, or nullopt.
std::optional<std::int64_t> nearest_own(std::int64_t m, int step)
{
    constexpr int local_steps = 64;
    std::int64_t candidate = m;
    for (int i = 0; i < local_steps; ++i) {
        candidate += step;
        if (!start_of(candidate)) return std::nullopt;
        if (own_stream(candidate)) return candidate;
    }
    // Far from the band of separate starts: jump to its edge on this side, if the band lies this way.
    const std::int64_t offset = seed_constant - candidate; // the start before rounding
    std::int64_t edge = 0;
    if (step > 0 && offset >= exact_limit)
        edge = seed_constant - exact_limit + 1;
    else if (step < 0 && offset <= -exact_limit)
        edge = seed_constant + exact_limit - 1;
    else
        return std::nullopt;
    for (std::int64_t c = edge; start_of(c) && (c - seed_constant) * step <= exact_limit; c += step)
        if (own_stream(c)) return c;
    return std::nullopt;
}

} // namespace

std::optional<SharedSeedStream> shared_seed_stream(int seed)
{
    const std::int64_t magnitude = seed < 0 ? -static_cast<std::int64_t>(seed) : seed;
    const std::optional<float> start = start_of(magnitude);
    if (!start) return std::nullopt;
    std::int64_t first = magnitude;
    std::int64_t last = magnitude;
    while (start_of(first - 1) == start) --first;
    while (start_of(last + 1) == start) ++last;
    if (first == last) return std::nullopt;
    const int sign = seed < 0 ? -1 : 1;
    const auto signed_seed = [sign](std::int64_t m) { return static_cast<int>(sign * m); };
    SharedSeedStream shared{seed, signed_seed(first), signed_seed(last), std::nullopt, std::nullopt};
    if (const auto below = nearest_own(first, -1)) shared.own_below = signed_seed(*below);
    if (const auto above = nearest_own(last, 1)) shared.own_above = signed_seed(*above);
    return shared;
}

} // namespace trialsim
