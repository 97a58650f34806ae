#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "design/trial_design.h"
#include "engine/logrank_statistics.h"

namespace trialsim {
namespace {

struct Entry {
    float time;
    float group;
    int flag;
};

void fill(AnalysisSet& set, const std::vector<Entry>& entries)
{
    set.count = static_cast<int>(entries.size());
    for (int i = 1; i <= set.count; ++i) {
        const Entry& e = entries[static_cast<std::size_t>(i - 1)];
        set.observed_times[i] = e.time;
        set.observed_groups[i] = e.group;
        set.event_flags[i] = e.flag;
    }
}

struct Weights {
    StatisticArray rho{};
    StatisticArray tau{};
};

Weights logrank_only()
{
    return {}; // rho = tau = 0
}

// Single-precision results of a few dozen operations on values of order 1:
// a relative error of a few 1.0E-7 is rounding, 1.0E-5 leaves ample room.
void expect_close(float actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, 1.0e-5 * std::max(1.0, std::fabs(expected))) << what;
}

// Sorted set of 4: treatment event at 1, control event at 2, treatment
// censored at 3, control event at 4. Worked by hand (g at risk, e treated):
//   t=1: g=4 e=2  S = 4/5 = 0.8  u = 1 - 2/4 = 1/2   v = 2*2/16 = 1/4
//   t=2: g=3 e=1  S = 0.8*3/4 = 0.6  u = 0 - 1/3 = -1/3  v = 2*1/9 = 2/9
//   t=3: censored, g -> 1, e -> 0
//   t=4: g=1 e=0  S = 0.6*1/2 = 0.3  u = 0  v = 0
// With w = S^rho (1-S)^tau: U = 1/2 w1 - 1/3 w2, V = 1/4 w1^2 + 2/9 w2^2,
// Z = -U / sqrt(V).
struct HandCase {
    float rho;
    float tau;
    double z;
    double v;
};

TEST(WeightedLogrank, MatchesTheHandWorkedSet)
{
    const HandCase cases[] = {
        // w = 1, 1:          U = 1/6,  V = 1/4 + 2/9 = 17/36,   Z = -1/sqrt(17)
        {0.0f, 0.0f, -1.0 / std::sqrt(17.0), 17.0 / 36.0},
        // w = 0.8, 0.6:      U = 0.4 - 0.2 = 0.2,  V = 0.16 + 0.08 = 0.24
        {1.0f, 0.0f, -0.2 / std::sqrt(0.24), 0.24},
        // w = 0.2, 0.4:      U = 0.1 - 0.4/3 = -1/30,  V = 0.01 + 0.16*2/9 = 41/900
        {0.0f, 1.0f, 1.0 / std::sqrt(41.0), 41.0 / 900.0},
        // w = 0.64, 0.36:    U = 0.32 - 0.12 = 0.2,  V = 0.1024 + 0.0288 = 0.1312
        {2.0f, 0.0f, -0.2 / std::sqrt(0.1312), 0.1312},
        // w = sqrt(0.16), sqrt(0.24):  U = 0.2 - sqrt(0.24)/3,  V = 0.04 + 0.24*2/9 = 7/75
        {0.5f, 0.5f, -(0.2 - std::sqrt(0.24) / 3.0) / std::sqrt(7.0 / 75.0), 7.0 / 75.0},
    };
    Weights w;
    for (int j = 1; j <= 5; ++j) {
        w.rho[j] = cases[j - 1].rho;
        w.tau[j] = cases[j - 1].tau;
    }
    AnalysisSet set{largest_sample_size};
    fill(set, {{1.0f, 1.0f, 1}, {2.0f, 0.0f, 1}, {3.0f, 1.0f, 0}, {4.0f, 0.0f, 1}});
    LogrankResult result;
    weighted_logrank_statistics(set, 5, w.rho, w.tau, result);

    EXPECT_EQ(result.event_count, 3);
    for (int j = 1; j <= 5; ++j) {
        SCOPED_TRACE(testing::Message() << "rho " << cases[j - 1].rho << " tau " << cases[j - 1].tau);
        expect_close(result.z_values[j], cases[j - 1].z, "Z");
        expect_close(result.statistic_variances[j], cases[j - 1].v, "V");
    }
}

// The textbook logrank statistic in double, for data without tied times:
// at each event time the risk set is everyone with a time at or after it,
// E = n1 / n and the hypergeometric variance for one event n1 n0 / n^2.
struct TextbookLogrank {
    double z;
    double variance;
};

TextbookLogrank textbook_logrank(const std::vector<Entry>& entries)
{
    double observed_minus_expected = 0.0;
    double variance = 0.0;
    for (const Entry& event : entries) {
        if (event.flag != 1) {
            continue;
        }
        double n = 0.0;
        double n1 = 0.0;
        for (const Entry& other : entries) {
            if (other.time >= event.time) {
                n += 1.0;
                n1 += other.group;
            }
        }
        observed_minus_expected += event.group - n1 / n;
        variance += n1 * (n - n1) / (n * n);
    }
    return {-observed_minus_expected / std::sqrt(variance), variance};
}

// Distinct times in a scrambled order from a small linear congruential
// stream; a quarter of the subjects censored.
std::vector<Entry> scrambled_entries(int n, std::uint32_t seed, int treated_per_four)
{
    std::vector<Entry> entries;
    std::uint32_t state = seed;
    for (int k = 0; k < n; ++k) {
        state = state * 1664525u + 1013904223u;
        const float time = static_cast<float>((k * 53) % n + 1) * 0.125f;
        const float group = static_cast<int>(state >> 28) % 4 < treated_per_four ? 1.0f : 0.0f;
        const int flag = (state >> 24) % 4 == 0 ? 0 : 1;
        entries.push_back({time, group, flag});
    }
    return entries;
}

TEST(WeightedLogrank, UnitWeightsGiveTheTextbookLogrankStatistic)
{
    struct DataCase {
        int n;
        std::uint32_t seed;
        int treated_per_four;
    };
    const DataCase cases[] = {{40, 1u, 2}, {61, 7u, 1}, {101, 12345u, 3}};
    for (const DataCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " seed " << c.seed);
        const std::vector<Entry> entries = scrambled_entries(c.n, c.seed, c.treated_per_four);
        AnalysisSet set{largest_sample_size};
        fill(set, entries);
        sort_analysis_set(set);
        const Weights w = logrank_only();
        LogrankResult result;
        weighted_logrank_statistics(set, 1, w.rho, w.tau, result);

        const TextbookLogrank reference = textbook_logrank(entries);
        // About 100 single-precision accumulations: relative error well
        // below 1.0E-5.
        expect_close(result.z_values[1], reference.z, "Z");
        EXPECT_NEAR(result.statistic_variances[1], reference.variance, 1.0e-5 * reference.variance);
        EXPECT_EQ(result.event_count,
                  std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.flag == 1; }));
    }
}

TEST(WeightedLogrank, FirstEventWeightUsesOneMoreAtRisk)
{
    // g = 3, one treated; the only event comes first, in the treatment
    // group: u = 1 - 1/3 = 2/3, v = 2*1/9 = 2/9, and S = 3/4 (not 1).
    //   rho = 1: V = (3/4)^2 * 2/9 = 1/8
    //   tau = 1: V = (1/4)^2 * 2/9 = 1/72 (0 if S were 1)
    Weights w;
    w.rho[1] = 1.0f;
    w.tau[2] = 1.0f;
    AnalysisSet set{largest_sample_size};
    fill(set, {{1.0f, 1.0f, 1}, {2.0f, 0.0f, 0}, {3.0f, 0.0f, 0}});
    LogrankResult result;
    weighted_logrank_statistics(set, 2, w.rho, w.tau, result);
    expect_close(result.statistic_variances[1], 1.0 / 8.0, "V rho=1");
    expect_close(result.statistic_variances[2], 1.0 / 72.0, "V tau=1");
    // One event: Z = -u w / sqrt(v w^2) = -(2/3) / sqrt(2/9) = -sqrt(2).
    expect_close(result.z_values[1], -std::sqrt(2.0), "Z rho=1");
    expect_close(result.z_values[2], -std::sqrt(2.0), "Z tau=1");
}

TEST(WeightedLogrank, SignFollowsTheGroupWithTheEvents)
{
    // Alternating groups; events in one group only.
    Weights w;
    w.rho = {0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 2.0f};
    w.tau = {0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 1.0f};
    for (const float event_group : {0.0f, 1.0f}) {
        std::vector<Entry> entries;
        for (int k = 1; k <= 12; ++k) {
            const float group = static_cast<float>(k % 2);
            entries.push_back({static_cast<float>(k), group, group == event_group ? 1 : 0});
        }
        AnalysisSet set{largest_sample_size};
        fill(set, entries);
        LogrankResult result;
        weighted_logrank_statistics(set, 5, w.rho, w.tau, result);
        EXPECT_EQ(result.event_count, 6);
        for (int j = 1; j <= 5; ++j) {
            if (event_group == 0.0f) {
                EXPECT_GT(result.z_values[j], 0.0f) << "control events only, statistic " << j;
            } else {
                EXPECT_LT(result.z_values[j], 0.0f) << "treatment events only, statistic " << j;
            }
            EXPECT_GT(result.statistic_variances[j], 0.0f);
        }
    }
}

TEST(WeightedLogrank, ZeroVarianceWithEventsGivesZeroZ)
{
    // The control subject leaves first (censored); both events then meet risk
    // sets of treated subjects only: u = 1 - e/g = 0 and v = 0 at each.
    Weights w;
    w.rho[2] = 1.0f;
    AnalysisSet set{largest_sample_size};
    fill(set, {{1.0f, 0.0f, 0}, {2.0f, 1.0f, 1}, {3.0f, 1.0f, 1}});
    LogrankResult result;
    weighted_logrank_statistics(set, 2, w.rho, w.tau, result);
    EXPECT_EQ(result.event_count, 2);
    for (int j = 1; j <= 2; ++j) {
        EXPECT_EQ(result.statistic_variances[j], 0.0f);
        EXPECT_EQ(result.z_values[j], 0.0f); // not NaN: it must fail every boundary test
    }
}

TEST(WeightedLogrank, NoEventsGiveZeroes)
{
    Weights w = logrank_only();
    AnalysisSet set{largest_sample_size};
    fill(set, {{1.0f, 0.0f, 0}, {2.0f, 1.0f, 0}});
    LogrankResult result;
    result.z_values[1] = 7.0f; // left from an earlier analysis
    result.statistic_variances[1] = 7.0f;
    result.event_count = 7;
    weighted_logrank_statistics(set, 1, w.rho, w.tau, result);
    EXPECT_EQ(result.event_count, 0);
    EXPECT_EQ(result.z_values[1], 0.0f);
    EXPECT_EQ(result.statistic_variances[1], 0.0f);
}

TEST(WeightedLogrank, TieOrderFromTheSortDecidesTheRiskSet)
{
    // Times 3 (control event), 2 (treatment event), 2 (control censored), 1
    // (control censored). The sort leaves the censored 2 before the event 2
    // (see the sort's tests), so the event's risk set is {event, 3}:
    //   g=2 e=1: u = 1/2, v = 1/4 -> Z = -(1/2)/(1/2) = -1, V = 1/4.
    // Were the event first, the censored 2 would still be at risk:
    //   g=3 e=1: u = 2/3, v = 2/9 -> Z = -(2/3)/sqrt(2/9) = -sqrt(2), V = 2/9.
    // The later event at 3 has g=1 e=0 and adds nothing either way.
    const Weights w = logrank_only();
    AnalysisSet set{largest_sample_size};
    fill(set, {{3.0f, 0.0f, 1}, {2.0f, 1.0f, 1}, {2.0f, 0.0f, 0}, {1.0f, 0.0f, 0}});
    sort_analysis_set(set);
    LogrankResult result;
    weighted_logrank_statistics(set, 1, w.rho, w.tau, result);
    expect_close(result.z_values[1], -1.0, "Z, order of the sort");
    expect_close(result.statistic_variances[1], 0.25, "V, order of the sort");

    fill(set, {{1.0f, 0.0f, 0}, {2.0f, 1.0f, 1}, {2.0f, 0.0f, 0}, {3.0f, 0.0f, 1}});
    weighted_logrank_statistics(set, 1, w.rho, w.tau, result);
    expect_close(result.z_values[1], -std::sqrt(2.0), "Z, event first");
    expect_close(result.statistic_variances[1], 2.0 / 9.0, "V, event first");
}

} // namespace
} // namespace trialsim
