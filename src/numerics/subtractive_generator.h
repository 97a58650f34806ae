#pragma once
// The one uniform random number generator of the program: Knuth's subtractive
// method with a lagged table of 55 entries and modulus 1.0E9, kept in single
// precision so that a given seed reproduces the same simulated trials.

#include <array>

namespace trialsim {

struct SubtractiveGenerator {
    bool initialised = false;
    // T[1..55]; once seeded every entry is an integer-valued float in [0, 1.0E9).
    std::array<float, 56> table{};
    int next = 0;       // entry updated by the next draw (0 right after seeding)
    int next_prime = 0; // entry subtracted by the next draw (31 right after seeding)

    bool operator==(const SubtractiveGenerator&) const = default;
};

/// One draw of a seeded generator, its table and indices passed apart so that
/// a caller may keep the indices in registers: advances both indices (55
/// wraps to 1), stores mj = T[next] - T[next_prime] (plus 1.0E9 when
/// negative) into T[next] and returns mj * 1.0E-9f rounded once to single
/// precision. Every value is an integer of magnitude under 2.0E9, so a double
/// holds it exactly; mj * 1.0E-9f is below 2^53 and exact in double, and the
/// conversion to float is the only rounding.
inline float subtractive_step(float* table, int& next, int& next_prime)
{
    constexpr int table_size = 55;
    constexpr double modulus = 1.0e9;
    constexpr float scale = 1.0e-9f; // 9.999999717180685E-10 as a float
    next = next == table_size ? 1 : next + 1;
    next_prime = next_prime == table_size ? 1 : next_prime + 1;
    const double difference = static_cast<double>(table[next]) - static_cast<double>(table[next_prime]);
    // Adding a chosen 0 or 1.0E9 keeps the draw free of a branch that the
    // random sign would mispredict half the time. It differs from choosing
    // between the difference and its sum only for a difference of -0, which
    // needs an entry of -0: seeding stores none (x - x is +0), and so no
    // draw does.
    const double mj = difference + (difference < 0.0 ? modulus : 0.0);
    table[next] = static_cast<float>(mj);
    return static_cast<float>(mj * static_cast<double>(scale));
}

/// The next uniform number: mj = T[next] - T[next_prime] (plus 1.0E9 when
/// negative), stored back into T[next], returned as mj * 1.0E-9f rounded once
/// to single precision. That lies in [0, 1) except for mj = 999999999, which
/// rounds to exactly 1. Seeds first when the generator is not yet
/// initialised or `seed` is negative (only |seed| enters), and then sets the
/// caller's `seed` to 1 so that passing it again continues the stream.
float uniform_random(SubtractiveGenerator& generator, int& seed);

/// Whether every number the generator draws after seeding from `seed` lies in
/// [0, 1] (only |seed| enters, whatever its sign). That holds for every seed
/// of magnitude up to 161803392, and for most larger ones; for the rest the
/// seeding leaves table entries outside [0, 1.0E9) and draws outside [0, 1]
/// follow, which mostly grow until they are NaN. Decided within one pass over
/// the table (55 draws): once every entry lies in [0, 1.0E9] it stays there,
/// since a difference of two such entries, wrapped, does too.
bool generator_takes_seed(int seed);

/// Whether a seeded generator's state, read from a file, is one that drawing
/// can have left: entries whole numbers from 0 to 1.0E9 (999999999 is 1.0E9
/// as a float), next from 0 to 55 and next_prime 31 entries after it (as
/// seeding sets them and every draw moves both), and an entry other than 0.
/// A table of zeros draws 0 for ever, and no other state leads to it;
/// indices out of step pair entries that drawing never pairs
/// (next == next_prime draws only zeros).
bool generator_state_draws(const SubtractiveGenerator& generator);

/// The value the generator's table is seeded from for `seed`: seeds with the
/// same value draw the same numbers. Only |seed| enters, and in single
/// precision, so small seeds fall together in runs (1 to 8, 9 to 23, ...).
float seed_start(int seed);

} // namespace trialsim
