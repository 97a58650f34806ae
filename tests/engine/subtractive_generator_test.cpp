#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "numerics/subtractive_generator.h"

namespace trialsim {
namespace {

// An independent rendering of the subtractive generator, written from its
// description: every exact quantity is a 64-bit integer, the table holds
// floats (int64 -> float conversion rounds once to nearest), and the draw's
// product is formed in 80-bit long double, whose 64-bit mantissa holds the
// 54-bit product exactly, so that the cast to float rounds only once.
static_assert(std::numeric_limits<long double>::digits >= 54, "reference needs an exact product");

class ReferenceGenerator {
public:
    explicit ReferenceGenerator(int seed)
    {
        const std::int64_t magnitude = seed < 0 ? -std::int64_t{seed} : std::int64_t{seed};
        std::int64_t mj = static_cast<std::int64_t>(static_cast<float>(std::int64_t{161803392} - magnitude));
        mj %= modulus; // C++ remainder truncates toward zero, as required
        t_[55] = static_cast<float>(mj);
        std::int64_t mk = 1;
        for (int i = 1; i <= 54; ++i) {
            t_[(21 * i) % 55] = static_cast<float>(mk);
            std::int64_t following = mj - mk;
            if (following < 0) following += modulus;
            mj = mk;
            mk = following;
        }
        for (int pass = 0; pass < 4; ++pass) {
            for (int i = 1; i <= 55; ++i) {
                std::int64_t d = static_cast<std::int64_t>(t_[i]) - static_cast<std::int64_t>(t_[1 + (i + 30) % 55]);
                if (d < 0) d += modulus;
                t_[i] = static_cast<float>(d);
            }
        }
    }

    float draw()
    {
        a_ = a_ % 55 + 1;
        b_ = b_ % 55 + 1;
        std::int64_t mj = static_cast<std::int64_t>(t_[a_]) - static_cast<std::int64_t>(t_[b_]);
        if (mj < 0) mj += modulus;
        t_[a_] = static_cast<float>(mj);
        return static_cast<float>(static_cast<long double>(mj) * static_cast<long double>(1.0e-9f));
    }

private:
    static constexpr std::int64_t modulus = 1000000000;
    float t_[56] = {};
    int a_ = 0;
    int b_ = 31;
};

std::vector<float> reference_stream(int seed, int count)
{
    ReferenceGenerator reference(seed);
    std::vector<float> draws;
    for (int k = 0; k < count; ++k) draws.push_back(reference.draw());
    return draws;
}

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

struct StreamCase {
    int seed;
    int draws; // how far the stream is compared
    const char* why;
};

class GeneratorStream : public ::testing::TestWithParam<StreamCase> {};

// The whole stream, bit for bit, over many turns of the 55-entry table.
TEST_P(GeneratorStream, MatchesIndependentReference)
{
    const StreamCase c = GetParam();
    const std::vector<float> expected = reference_stream(c.seed, c.draws);
    SubtractiveGenerator generator;
    int seed = c.seed;
    for (int k = 0; k < c.draws; ++k) {
        const float u = uniform_random(generator, seed);
        ASSERT_EQ(bits(u), bits(expected[static_cast<std::size_t>(k)])) << c.why << ", draw " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, GeneratorStream,
    ::testing::Values(
        StreamCase{-123457, 5000, "the built-in seed"}, StreamCase{666, 5000, "a positive seed on the first call"},
        StreamCase{1, 5000, "161803392 - 1 rounds to 161803392 in single precision"},
        StreamCase{-16777217, 2000, "|seed| = 2^24 + 1: the difference is rounded once, not |seed| first"},
        StreamCase{1073741888, 2000, "negative starting mj; exact 161803392 - |seed| is a float, |seed| itself is not"},
        StreamCase{1500000000, 2000, "negative starting mj reduced by the remainder"},
        // Seeds like these leave entries outside [0, 1.0E9) in the table; the
        // stream leaves [0, 1) from draw 10 on and its values then grow, so it is
        // compared only while both sides are exact.
        StreamCase{2000000000, 60, "negative starting mj that leaves the table out of range"},
        StreamCase{INT_MIN, 60, "the most negative seed: its magnitude needs 64 bits"}));

// Literal first draws, computed by the reference above and separately with
// exact rational arithmetic (Python fractions, round to nearest even).
TEST(SubtractiveGenerator, FirstDrawsArePinned)
{
    struct Pin {
        int seed;
        std::uint32_t first[3];
    };
    const Pin pins[] = {
        {-123457, {0x3f78eecau, 0x3d58a584u, 0x3e1d5fbbu}},    // 0.97239363, 0.052892223, 0.1536855
        {666, {0x3f3b5069u, 0x3e320230u, 0x3f57464fu}},        // 0.7316957, 0.17383647, 0.8409166
        {2000000000, {0x3df53cadu, 0x3f2cf8d5u, 0x3e453ad0u}}, // like seed 1 except draw 3
    };
    for (const Pin& pin : pins) {
        SubtractiveGenerator generator;
        int seed = pin.seed;
        for (std::uint32_t expected : pin.first) {
            EXPECT_EQ(bits(uniform_random(generator, seed)), expected) << "seed " << pin.seed;
        }
    }
}

TEST(SubtractiveGenerator, OnlyTheMagnitudeOfTheSeedEnters)
{
    SubtractiveGenerator negative;
    SubtractiveGenerator positive;
    int minus = -123457;
    int plus = 123457;
    for (int k = 0; k < 100; ++k) ASSERT_EQ(uniform_random(negative, minus), uniform_random(positive, plus));
}

TEST(SubtractiveGenerator, SeedingSetsTheCallersSeedToOneAndPassingItAgainContinues)
{
    const std::vector<float> expected = reference_stream(-5, 200);
    SubtractiveGenerator generator;
    int seed = -5;
    EXPECT_EQ(uniform_random(generator, seed), expected[0]);
    EXPECT_EQ(seed, 1);
    EXPECT_EQ(generator.next, 1);
    EXPECT_EQ(generator.next_prime, 32);
    // Seed 1 is not negative: no reseeding, the stream of -5 goes on.
    for (std::size_t k = 1; k < expected.size(); ++k) ASSERT_EQ(uniform_random(generator, seed), expected[k]);
    EXPECT_EQ(seed, 1);
}

TEST(SubtractiveGenerator, NonNegativeSeedSeedsOnlyTheFirstCall)
{
    SubtractiveGenerator generator;
    int seed = 666;
    const float first = uniform_random(generator, seed);
    EXPECT_EQ(seed, 1);
    EXPECT_EQ(first, reference_stream(666, 1)[0]);

    // After seeding, a non-negative seed is left alone and does not reseed.
    const std::vector<float> continued = reference_stream(666, 3);
    int other = 42;
    EXPECT_EQ(uniform_random(generator, other), continued[1]);
    EXPECT_EQ(other, 42);
    other = 0;
    EXPECT_EQ(uniform_random(generator, other), continued[2]);
    EXPECT_EQ(other, 0);
}

TEST(SubtractiveGenerator, NegativeSeedRestartsTheStream)
{
    SubtractiveGenerator generator;
    int seed = -123457;
    std::vector<float> first_run;
    for (int k = 0; k < 70; ++k) first_run.push_back(uniform_random(generator, seed));
    seed = -123457;
    for (int k = 0; k < 70; ++k) ASSERT_EQ(uniform_random(generator, seed), first_run[static_cast<std::size_t>(k)]);

    SubtractiveGenerator twin;
    int twin_seed = -123457;
    for (int k = 0; k < 70; ++k) uniform_random(twin, twin_seed);
    EXPECT_EQ(twin, generator);
}

TEST(SubtractiveGenerator, SeededTableHoldsIntegersBelowTheModulus)
{
    for (int start : {-123457, 666, 1073741888}) {
        SubtractiveGenerator generator;
        int seed = start;
        uniform_random(generator, seed);
        for (int i = 1; i <= 55; ++i) {
            const float entry = generator.table[static_cast<std::size_t>(i)];
            EXPECT_GE(entry, 0.0f);
            EXPECT_LT(entry, 1.0e9f);
            EXPECT_EQ(entry, static_cast<float>(static_cast<std::int64_t>(entry)));
        }
    }
}

// Equal table entries give exactly 0; the largest draw of a well-formed table
// stays below 1 except for mj = 999999999 (see the next test).
TEST(SubtractiveGenerator, EqualEntriesDrawExactlyZero)
{
    SubtractiveGenerator generator;
    int seed = 7;
    uniform_random(generator, seed);
    generator.table[generator.next + 1] = 12345.0f;
    generator.table[generator.next_prime + 1] = 12345.0f;
    EXPECT_EQ(uniform_random(generator, seed), 0.0f);
}

TEST(SubtractiveGenerator, DrawsStayInTheUnitInterval)
{
    SubtractiveGenerator generator;
    int seed = -123457;
    for (int k = 0; k < 200000; ++k) {
        const float u = uniform_random(generator, seed);
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
}

// The one difference that rounds to 1: mj = 999999999 (entries a and a + 1,
// both below 2^24, so the difference is exact) times 1.0E-9f is
// 0.99999996972, above the midpoint 1 - 2^-25 between the largest float
// below 1 and 1 itself. The largest mj that stays below 1 is 999999998.
TEST(SubtractiveGenerator, LargestDifferenceRoundsToOne)
{
    SubtractiveGenerator generator;
    int seed = 7;
    uniform_random(generator, seed);
    generator.table[generator.next + 1] = 5.0f;
    generator.table[generator.next_prime + 1] = 6.0f;
    EXPECT_EQ(uniform_random(generator, seed), 1.0f);
    generator.table[generator.next + 1] = 5.0f;
    generator.table[generator.next_prime + 1] = 7.0f;
    EXPECT_EQ(uniform_random(generator, seed), std::nextafter(1.0f, 0.0f));
}

// The seeds the dialogs accept are those after which every draw lies in
// [0, 1]. The examples were found by seeding every magnitude from 161803393
// on: 203972395 is the first whose seeding leaves entries outside
// [0, 1.0E9), yet its draws replace them without leaving [0, 1], so it keeps
// its stream; 206210515 is the first that draws outside [0, 1].
struct SeedCase {
    int seed;
    bool takes;
};

class GeneratorTakesSeed : public ::testing::TestWithParam<SeedCase> {};

TEST_P(GeneratorTakesSeed, ExactlyWhenNoDrawLeavesTheUnitInterval)
{
    const SeedCase& c = GetParam();
    EXPECT_EQ(generator_takes_seed(c.seed), c.takes);
    EXPECT_EQ(generator_takes_seed(c.seed == INT_MIN ? c.seed : -c.seed), c.takes) << "only |seed| enters";

    // Watched over 10^5 draws: a seed that is taken never leaves [0, 1], one
    // that is refused does, within the first pass over the table.
    SubtractiveGenerator generator;
    int seed = c.seed > 0 ? -c.seed : c.seed;
    int first_outside = 0;
    for (int k = 1; k <= 100000 && first_outside == 0; ++k) {
        const float u = uniform_random(generator, seed);
        if (!(u >= 0.0f && u <= 1.0f)) first_outside = k;
    }
    if (c.takes)
        EXPECT_EQ(first_outside, 0);
    else
        EXPECT_TRUE(first_outside >= 1 && first_outside <= 55) << first_outside;
}

INSTANTIATE_TEST_SUITE_P(Table, GeneratorTakesSeed,
                         ::testing::Values(SeedCase{1, true}, SeedCase{666, true}, SeedCase{-123457, true},
                                           SeedCase{161803392, true}, SeedCase{203972394, true},
                                           SeedCase{203972395, true}, SeedCase{206210515, false},
                                           SeedCase{1000000000, false}, SeedCase{2147483647, false},
                                           SeedCase{INT_MIN, false}));

TEST(SubtractiveGenerator, ASeedThatLeavesTheTableOutOfRangeCanStillBeTaken)
{
    SubtractiveGenerator generator;
    int seed = -203972395;
    uniform_random(generator, seed);
    bool outside = false;
    for (int i = 1; i <= 55; ++i)
        outside = outside || !(generator.table[static_cast<std::size_t>(i)] <= 1.0e9f &&
                               generator.table[static_cast<std::size_t>(i)] >= 0.0f);
    EXPECT_TRUE(outside) << "after seeding and the first draw";
    EXPECT_TRUE(generator_takes_seed(203972395));
}

} // namespace
} // namespace trialsim
