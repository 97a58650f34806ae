#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "design/trial_design.h"
#include "engine/analysis_set.h"

namespace trialsim {
namespace {

constexpr float never = std::numeric_limits<float>::infinity();

struct Subject {
    float entry;
    float event;
    float censoring;
    float group;
};

struct Entry {
    float time;
    float group;
    int flag;
};

// Subject i of `subjects` becomes subject i + 1 of the sample.
std::unique_ptr<TrialSample> sample_of(const std::vector<Subject>& subjects)
{
    auto sample = std::make_unique<TrialSample>(largest_sample_size);
    for (std::size_t k = 0; k < subjects.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        sample->entry_times[i] = subjects[k].entry;
        sample->event_times[i] = subjects[k].event;
        sample->censoring_times[i] = subjects[k].censoring;
        sample->groups[i] = subjects[k].group;
    }
    return sample;
}

void expect_entries(const AnalysisSet& set, const std::vector<Entry>& expected)
{
    ASSERT_EQ(set.count, static_cast<int>(expected.size()));
    for (int i = 1; i <= set.count; ++i) {
        const Entry& e = expected[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(set.observed_times[i], e.time) << "entry " << i;
        EXPECT_EQ(set.observed_groups[i], e.group) << "entry " << i;
        EXPECT_EQ(set.event_flags[i], e.flag) << "entry " << i;
    }
}

// All times are chosen so that t - entry is exact in single precision.
TEST(BuildAnalysisSet, KeepsEnteredSubjectsWithTheirFirstObservedTime)
{
    const auto sample = sample_of({
        {0.0f, 2.0f, 10.0f, 0.0f},  // event well before the cut
        {5.0f, 1.0f, 10.0f, 1.0f},  // enters at the cut: not in the set
        {6.0f, 1.0f, 10.0f, 0.0f},  // enters after the cut
        {1.0f, 1.0f, 0.0f, 1.0f},   // censored at entry
        {1.0f, 1.0f, -1.0f, 0.0f},  // negative censoring time
        {1.0f, 4.0f, 10.0f, 1.0f},  // event exactly at the cut: observed
        {1.0f, 3.0f, 3.0f, 0.0f},   // event exactly at censoring: observed
        {1.0f, 6.0f, 10.0f, 1.0f},  // event after the cut: censored at 4
        {2.0f, never, 1.5f, 0.0f},  // never has the event: censored at 1.5
        {4.5f, 0.25f, 0.5f, 1.0f},  // short follow-up, event inside it
        {4.75f, 0.5f, 10.0f, 0.0f}, // event after the cut: censored at 0.25
    });
    AnalysisSet set{largest_sample_size};
    build_analysis_set(*sample, 11, 5.0f, set);
    expect_entries(set, {
                            {2.0f, 0.0f, 1},
                            {4.0f, 1.0f, 1},
                            {3.0f, 0.0f, 1},
                            {4.0f, 1.0f, 0},
                            {1.5f, 0.0f, 0},
                            {0.25f, 1.0f, 1},
                            {0.25f, 0.0f, 0},
                        });
}

TEST(BuildAnalysisSet, ReadsOnlyTheFirstNSubjectsAndStartsAfresh)
{
    const auto sample = sample_of({
        {0.0f, 1.0f, 10.0f, 0.0f},
        {0.5f, 3.0f, 10.0f, 1.0f},
        {1.0f, 0.5f, 10.0f, 1.0f},
    });
    AnalysisSet set{largest_sample_size};
    build_analysis_set(*sample, 3, 4.0f, set);
    ASSERT_EQ(set.count, 3);

    // A reused set: the earlier count must not carry over.
    build_analysis_set(*sample, 2, 2.0f, set);
    expect_entries(set, {{1.0f, 0.0f, 1}, {1.5f, 1.0f, 0}});

    build_analysis_set(*sample, 3, 0.0f, set);
    EXPECT_EQ(set.count, 0);
}

// Puts the entries into a set in the order given.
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

TEST(SortAnalysisSet, OrdersByTimeAndMovesGroupAndFlagAlong)
{
    // 97 distinct times in a scrambled order (37 generates the residues mod
    // 97); group and flag are functions of the time so that a partner left
    // behind by an exchange shows up.
    std::vector<Entry> entries;
    for (int k = 0; k < 97; ++k) {
        const int r = (37 * k) % 97;
        entries.push_back({static_cast<float>(r) * 0.25f, static_cast<float>(r % 2), (r / 2) % 2});
    }
    auto set = std::make_unique<AnalysisSet>(largest_sample_size);
    fill(*set, entries);
    sort_analysis_set(*set);

    ASSERT_EQ(set->count, 97);
    for (int i = 1; i <= 97; ++i) {
        const int r = i - 1;
        EXPECT_EQ(set->observed_times[i], static_cast<float>(r) * 0.25f);
        EXPECT_EQ(set->observed_groups[i], static_cast<float>(r % 2));
        EXPECT_EQ(set->event_flags[i], (r / 2) % 2);
    }
}

TEST(SortAnalysisSet, LeavesTiesInTheOrderOfThePasses)
{
    // Traced by hand (2a an event in the treatment group, 2b censored):
    //   start        3   2a  2b  1
    //   gap 2, i=1:  3 > 2b  -> 2b  2a  3   1
    //          i=2:  2a > 1  -> 2b  1   3   2a
    //   gap 2 again: 2b < 3, 1 < 2a: no exchange
    //   gap 1:       2b > 1  -> 1   2b  3   2a;  2b < 3;  3 > 2a -> 1 2b 2a 3
    //   gap 1 again: no exchange.
    // So the later of the two equal times (2b) ends first; a stable sort
    // would keep 2a first.
    auto set = std::make_unique<AnalysisSet>(largest_sample_size);
    fill(*set, {{3.0f, 0.0f, 1}, {2.0f, 1.0f, 1}, {2.0f, 0.0f, 0}, {1.0f, 0.0f, 0}});
    sort_analysis_set(*set);
    expect_entries(*set, {{1.0f, 0.0f, 0}, {2.0f, 0.0f, 0}, {2.0f, 1.0f, 1}, {3.0f, 0.0f, 1}});
}

TEST(SortAnalysisSet, LeavesEmptyAndSingleSetsAlone)
{
    AnalysisSet set{largest_sample_size};
    sort_analysis_set(set);
    EXPECT_EQ(set.count, 0);
    fill(set, {{2.0f, 1.0f, 1}});
    sort_analysis_set(set);
    expect_entries(set, {{2.0f, 1.0f, 1}});
}

} // namespace
} // namespace trialsim
