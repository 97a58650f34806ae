#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "boundaries/boundary_search.h"
#include "boundaries/null_crossing.h"
#include "boundaries/sound_boundary.h"

namespace trialsim {
namespace {

AnalysisArray values(std::initializer_list<float> list)
{
    AnalysisArray a{};
    int i = 1;
    for (float v : list) a[i++] = v;
    return a;
}

// Published boundaries of two-sided tests at level 0.05 with equally spaced
// looks, each read to the 3 or 4 digits the tables give; the stopping
// probability is their level to within what those digits allow.
struct PublishedDesign {
    const char* source;
    int k;
    AnalysisArray boundaries;
    double tolerance;
};

TEST(NullCrossing, GivesTheLevelOfPublishedBoundaries)
{
    const double r5 = 2.040; // O'Brien-Fleming, K = 5: C_B(5, 0.05) = 2.040
    const PublishedDesign designs[] = {
        // Pocock (1977), Biometrika 64, Table 1: K = 2, 2.178; K = 3, 2.289; K = 5, 2.413.
        {"Pocock K=2", 2, values({2.178f, 2.178f}), 2e-4},
        {"Pocock K=3", 3, values({2.289f, 2.289f, 2.289f}), 2e-4},
        {"Pocock K=5", 5, values({2.413f, 2.413f, 2.413f, 2.413f, 2.413f}), 2e-4},
        // Jennison and Turnbull (2000), Group Sequential Methods, Table 2.3.
        {"O'Brien-Fleming K=5", 5,
         values({static_cast<float>(r5 * std::sqrt(5.0)), static_cast<float>(r5 * std::sqrt(2.5)),
                 static_cast<float>(r5 * std::sqrt(5.0 / 3.0)), static_cast<float>(r5 * std::sqrt(1.25)),
                 static_cast<float>(r5)}),
         2e-4},
    };
    for (const auto& d : designs) {
        AnalysisArray info{};
        for (int i = 1; i <= d.k; ++i) info[i] = static_cast<float>(i);
        const NullCrossing crossing(d.k, info, d.boundaries);
        EXPECT_NEAR(crossing.stopping_probability(d.boundaries[d.k]), 0.05, d.tolerance) << d.source;
    }
}

TEST(NullCrossing, AgreesWithTheSearchWhereTheStepsAreWide)
{
    // Two looks at half the information: the 12-node search is accurate here.
    AnalysisArray info = values({1.0f, 2.0f});
    AnalysisArray alpha = values({0.025f, 0.05f});
    AnalysisArray c{};
    int failed = 0;
    search_boundary(1, info, alpha, 2, failed, c);
    search_boundary(2, info, alpha, 2, failed, c);
    const NullCrossing crossing(2, info, c);
    EXPECT_NEAR(crossing.stopping_probability(c[2]), 0.05, 2e-6);
    double solved = 0.0;
    ASSERT_TRUE(crossing.boundary_for(0.05, 5.0, solved));
    EXPECT_NEAR(solved, c[2], 1e-4);
}

TEST(NullCrossing, ALookThatAddsNoInformationSpendsNothingNew)
{
    // Equal information: the second look is the first look again.
    const AnalysisArray info = values({3.0f, 3.0f});
    AnalysisArray c = values({1.959964f, 0.0f});
    const NullCrossing crossing(2, info, c);
    EXPECT_NEAR(crossing.stopping_probability(3.0), 0.05, 1e-6); // a higher boundary stops nothing more
    double solved = 0.0;
    ASSERT_TRUE(crossing.boundary_for(0.05, 5.0, solved));
    EXPECT_NEAR(solved, 1.959964, 1e-5);
    EXPECT_FALSE(crossing.boundary_for(0.04, 5.0, solved)); // the first look already spent 0.05
}

TEST(NullCrossing, WithNoEarlierLookIsTheFixedSampleTest)
{
    const AnalysisArray info = values({0.0f, 4.0f});
    const AnalysisArray c = values({2.0f, 0.0f});
    const NullCrossing crossing(2, info, c);
    double solved = 0.0;
    ASSERT_TRUE(crossing.boundary_for(0.05, 5.0, solved));
    EXPECT_NEAR(solved, 1.959964, 1e-5);
    EXPECT_FALSE(crossing.boundary_for(1.0e-9, 5.0, solved)); // beyond 5.0
}

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

TEST(SoundBoundary, LeavesAnAccurateSearchBitForBit)
{
    // The three-look Pocock design and a design whose steps are narrow
    // but whose search is still on target keep the search's own bits.
    struct Case {
        AnalysisArray info;
        AnalysisArray c;
        float alpha;
    };
    const Case cases[] = {
        {values({1.0f, 2.0f, 3.0f}), values({2.289f, 2.289f, 0.0f}), 0.05f},
        {values({0.8f, 0.9f, 1.0f}), values({2.5f, 2.4f, 0.0f}), 0.05f},
    };
    for (const auto& tc : cases) {
        AnalysisArray alpha{};
        alpha[3] = tc.alpha;
        AnalysisArray searched = tc.c;
        int failed = 0;
        search_boundary(3, tc.info, alpha, 2, failed, searched);
        AnalysisArray checked = searched;
        int checked_failed = failed;
        keep_boundary_sound(3, tc.info, alpha, 2, checked_failed, checked);
        EXPECT_EQ(bits(checked[3]), bits(searched[3]));
        EXPECT_EQ(checked_failed, failed);
    }
}

// Designs where the information hardly grows before the last look: the
// search alone misses its error by far, the guarded boundary holds it.
struct NarrowCase {
    const char* what;
    int k;
    AnalysisArray info;
    AnalysisArray c;
    float alpha;
    int sides;
    double expected; // the boundary, from the reference given
    double tolerance;
};

TEST(SoundBoundary, HoldsTheErrorWhereTheInformationHardlyGrows)
{
    const NarrowCase cases[] = {
        // Equal information: the whole error at one look, 1.959964.
        {"three looks at one information", 3, values({3.0f, 3.0001f, 3.0002f}), values({5.0f, 5.0f, 0.0f}), 0.05f, 2,
         1.959964, 2e-4},
        // One-sided at 0.025 after a no-stop look: z(0.975).
        {"one-sided after a no-stop look", 2, values({10.0f, 10.0001f}), values({5.0f, 0.0f}), 0.025f, 1, 1.959964,
         2e-4},
        // A look at c = 5 with 99% of the information: 1.96 within the
        // error that a look at 5.0 spends (about 6E-7).
        {"a no-stop look just before the end", 2, values({0.99f, 1.0f}), values({5.0f, 0.0f}), 0.05f, 2, 1.959964,
         1e-4},
    };
    for (const auto& tc : cases) {
        AnalysisArray alpha{};
        alpha[tc.k] = tc.alpha;
        AnalysisArray c = tc.c;
        int failed = 0;
        search_boundary(tc.k, tc.info, alpha, tc.sides, failed, c);
        EXPECT_GT(std::fabs(c[tc.k] - tc.expected), 0.01) << tc.what << ": the search alone is accurate here";
        keep_boundary_sound(tc.k, tc.info, alpha, tc.sides, failed, c);
        EXPECT_EQ(failed, 0) << tc.what;
        EXPECT_NEAR(c[tc.k], tc.expected, tc.tolerance) << tc.what;
    }
}

TEST(SoundBoundary, FailsWhenTheEarlierLooksSpentTheWholeError)
{
    // The first look at 1.5 spends 0.134 of a test at 0.05; the second,
    // at the same information, cannot give any back.
    const AnalysisArray info = values({2.0f, 2.0001f});
    AnalysisArray alpha{};
    alpha[2] = 0.05f;
    AnalysisArray c = values({1.5f, 0.0f});
    int failed = 0;
    search_boundary(2, info, alpha, 2, failed, c);
    keep_boundary_sound(2, info, alpha, 2, failed, c);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(c[2], no_stop_boundary);
}

} // namespace
} // namespace trialsim
