#include "numerics/subtractive_generator.h"

#include <cmath>
#include <cstdint>

namespace trialsim {

namespace {

constexpr int table_size = 55;
constexpr int lag = 31; // next_prime starts 31 entries ahead of next
constexpr double modulus = 1.0e9;
// The single-precision value nearest Knuth's 161803398; the stream depends on
// working with this rounded value.
constexpr float seed_constant = 161803392.0f;

// Every value below is an integer of magnitude under 2.0E9, so a double holds
// it exactly; only the stores into the table round to single precision.
// (Some seeds of magnitude above 161803392 leave entries outside [0, 1.0E9)
// in the table; their stream then grows beyond these bounds and is merely
// computed the same way. The dialogs refuse those seeds: generator_takes_seed.)
double wrapped(double difference) { return difference < 0.0 ? difference + modulus : difference; }

void seed_table(SubtractiveGenerator& g, int seed)
{
    const float start = seed_start(seed);

    g.table[table_size] = start;
    double mj = start;
    double mk = 1.0;
    for (int i = 1; i < table_size; ++i) {
        g.table[(21 * i) % table_size] = static_cast<float>(mk);
        const double following = wrapped(mj - mk);
        mj = mk;
        mk = following;
    }
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 1; i <= table_size; ++i) {
            const double d = static_cast<double>(g.table[i]) - g.table[1 + (i + 30) % table_size];
            g.table[i] = static_cast<float>(wrapped(d));
        }
    }
    g.next = 0;
    g.next_prime = lag;
    g.initialised = true;
}

bool table_in_range(const SubtractiveGenerator& g)
{
    for (int i = 1; i <= table_size; ++i)
        if (!(g.table[i] >= 0.0f && g.table[i] <= static_cast<float>(modulus))) return false;
    return true;
}

} // namespace

float uniform_random(SubtractiveGenerator& generator, int& seed)
{
    if (!generator.initialised || seed < 0) {
        seed_table(generator, seed);
        seed = 1;
    }
    return subtractive_step(generator.table.data(), generator.next, generator.next_prime);
}

bool generator_state_draws(const SubtractiveGenerator& generator)
{
    if (!generator.initialised || generator.next < 0 || generator.next > table_size) return false;
    if (generator.next_prime != (generator.next + lag - 1) % table_size + 1) return false;
    bool some_entry = false;
    for (int i = 1; i <= table_size; ++i) {
        const float entry = generator.table[i];
        if (!(entry >= 0.0f && entry <= static_cast<float>(modulus)) || entry != std::floor(entry)) return false;
        some_entry = some_entry || entry != 0.0f;
    }
    return some_entry;
}

float seed_start(int seed)
{
    // Widened before negating so that the most negative int has a magnitude.
    const std::int64_t magnitude = seed < 0 ? -static_cast<std::int64_t>(seed) : seed;
    const float start = static_cast<float>(static_cast<double>(seed_constant) - static_cast<double>(magnitude));
    return std::fmod(start, static_cast<float>(modulus)); // keeps the sign of start
}

bool generator_takes_seed(int seed)
{
    SubtractiveGenerator generator;
    int negative = seed > 0 ? -seed : seed; // seeds on the first draw
    // Each draw rewrites one entry, so within table_size draws an entry left
    // outside the range has either shown up in a draw outside [0, 1] or been
    // replaced: no seed has been found that is still undecided by then, and
    // one that were would be refused.
    for (int draws = 1; draws <= table_size; ++draws) {
        const float u = uniform_random(generator, negative);
        if (!(u >= 0.0f && u <= 1.0f)) return false;
        if (table_in_range(generator)) return true;
    }
    return false;
}

} // namespace trialsim
