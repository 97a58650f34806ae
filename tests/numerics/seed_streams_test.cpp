#include <gtest/gtest.h>

#include <array>

#include "numerics/seed_streams.h"
#include "numerics/subtractive_generator.h"

namespace trialsim {
namespace {

// The first draws of a fresh generator seeded from `seed`.
std::array<float, 8> first_draws(int seed)
{
    SubtractiveGenerator generator;
    int given = seed;
    std::array<float, 8> draws{};
    for (float& draw : draws) draw = uniform_random(generator, given);
    return draws;
}

struct SharedCase {
    int seed;
    int first;
    int last;
    std::optional<int> own_below;
    std::optional<int> own_above;
};

class SharedSeeds : public ::testing::TestWithParam<SharedCase> {};

// The facts are checked against the stream itself: the run draws alike, its
// ends' neighbours and the seeds named as having their own stream do not.
TEST_P(SharedSeeds, NameTheRunAndTheNearestSeedsOfTheirOwn)
{
    const SharedCase& c = GetParam();
    const std::optional<SharedSeedStream> shared = shared_seed_stream(c.seed);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->first, c.first);
    EXPECT_EQ(shared->last, c.last);
    EXPECT_EQ(shared->own_below, c.own_below);
    EXPECT_EQ(shared->own_above, c.own_above);

    const auto draws = first_draws(c.seed);
    const int step = c.seed < 0 ? -1 : 1;
    EXPECT_EQ(first_draws(c.first), draws);
    EXPECT_EQ(first_draws(c.last), draws);
    if (c.first != step) {
        EXPECT_NE(first_draws(c.first - step), draws);
    }
    EXPECT_NE(first_draws(c.last + step), draws);
    for (const std::optional<int> own : {c.own_below, c.own_above}) {
        if (!own) continue;
        EXPECT_FALSE(shared_seed_stream(*own)) << *own;
        EXPECT_NE(first_draws(*own - 1), first_draws(*own)) << *own;
        EXPECT_NE(first_draws(*own + 1), first_draws(*own)) << *own;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SharedSeeds,
    ::testing::Values(SharedCase{666, 664, 680, std::nullopt, 128248962},
                      SharedCase{12345, 12344, 12360, std::nullopt, 128248962},
                      SharedCase{20240602, 20240600, 20240616, std::nullopt, 128248962},
                      SharedCase{-123457, -123448, -123464, std::nullopt, -128248962}, // the built-in seed
                      SharedCase{1, 1, 8, std::nullopt, 128248962}, // 0 is no neighbour: it is the built-in seed
                      SharedCase{145026175, 145026175, 145026176, 145026174, 145026177}));

TEST(SeedStreams, SeedsWithAStreamOfTheirOwnAreNotNamed)
{
    for (const int seed : {128248962, 145026174, 150000000, -150000000, 161803392})
        EXPECT_FALSE(shared_seed_stream(seed)) << seed;
}

} // namespace
} // namespace trialsim
