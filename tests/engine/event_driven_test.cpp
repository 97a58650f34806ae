// Analyses at numbers of events: the calendar time of each analysis in one
// replicate, and the expected times that set the information scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "boundaries/diagnostic.h"
#include "design/sample_size.h"
#include "design/trial_design.h"
#include "engine/event_driven_times.h"
#include "engine/expected_event_times.h"
#include "engine/trial_generator.h"
#include "engine/trial_sample.h"
#include "numerics/subtractive_generator.h"
#include "report/report_test_support.h"
#include "scenarios/scenarios.h"

namespace trialsim {
namespace {

using testing::set_values;

// An infinite time from entry puts the event past every finite analysis time, so this subject is
// never counted as an event.
constexpr float never = std::numeric_limits<float>::infinity();

struct Subject {
    float entry;
    // Both times are offsets from entry. The calendar time of the event is entry + event.
    float event;     // from entry
    float censoring; // from entry
};

struct Trial {
    // Indices start at 1. Index 0 and every index past n are never written here.
    std::unique_ptr<TrialSample> sample = std::make_unique<TrialSample>(largest_sample_size);
    int n = 0;

    explicit Trial(std::initializer_list<Subject> subjects)
    {
        for (const Subject& s : subjects) {
            // n is raised before the writes, so the first subject in the list lands at index 1.
            ++n;
            sample->entry_times[n] = s.entry;
            sample->event_times[n] = s.event;
            sample->censoring_times[n] = s.censoring;
        }
    }
};

// Calendar events at 2.5, 1.0 and 1.75 (listed out of order); one subject is
// censored before its event and one never has it. All sums are exact.
Trial three_event_trial()
{
    // Subject 1 gives 0.5 + 2 = 2.5, subject 3 gives 0 + 1 = 1.0 and subject 5 gives 1 + 0.75 =
    // 1.75. Subject 2's event at 3 after entry comes after its censoring at 2, so it is never
    // seen.
    return Trial{
        {0.5f, 2.0f, 100.0f}, {0.25f, 3.0f, 2.0f}, {0.0f, 1.0f, 100.0f}, {2.0f, never, 100.0f}, {1.0f, 0.75f, 100.0f}};
}

struct TimesCase {
    std::string name;
    std::vector<float> counts;
    // When this list is empty, latest_times_given stays unset and only the event counts decide the
    // times.
    std::vector<float> latest; // empty: no latest times
    std::vector<float> expected;
};

class EventDrivenTimes : public ::testing::TestWithParam<TimesCase> {};

TEST_P(EventDrivenTimes, TakeTheCountsEventOrTheLatestTimeWhicheverComesFirst)
{
    const TimesCase& c = GetParam();
    TrialDesign design;
    design.event_driven = 1;
    // This accrual end is the time used when no event is ever seen, as the test after this suite
    // shows. Three events occur before it here.
    design.accrual_period = 3.0f;
    const int K = static_cast<int>(c.counts.size());
    for (int k = 1; k <= K; ++k) design.analysis_events[k] = c.counts[static_cast<std::size_t>(k - 1)];
    if (!c.latest.empty()) {
        design.latest_times_given = 1;
        for (int k = 1; k <= K; ++k) design.latest_analysis_times[k] = c.latest[static_cast<std::size_t>(k - 1)];
    }
    const Trial trial = three_event_trial();
    auto scratch = std::make_unique<EventTimeScratch>();
    EventDrivenLooks looks;
    // The scratch is allocated on the heap and passed in, so the same scratch can be reused across
    // calls.
    event_driven_times(design, K, *trial.sample, trial.n, *scratch, looks);
    for (int k = 1; k <= K; ++k) {
        EXPECT_EQ(looks.times[k], c.expected[static_cast<std::size_t>(k - 1)]) << "analysis " << k;
        // The count reported for each analysis must equal what the sample actually shows at the
        // chosen time, not just the requested count.
        EXPECT_EQ(looks.events[k], events_seen_at(*trial.sample, trial.n, looks.times[k])) << "analysis " << k;
    }
}

// For example, latest_time_first asks for 1 and 3 events by 0.5 and 3.0. The first event comes at
// 1.0, after 0.5, so the first analysis takes 0.5. The third event comes at 2.5, before 3.0, so
// the second analysis takes 2.5. A count of 4 is never reached: without latest times the analysis
// falls on the last event at 2.5, and with them it waits for 6.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventDrivenTimes,
    ::testing::Values(TimesCase{"every_event", {1, 2, 3}, {}, {1.0f, 1.75f, 2.5f}},
                      TimesCase{"latest_time_first", {1, 3}, {0.5f, 3.0f}, {0.5f, 2.5f}},
                      TimesCase{"count_never_reached_ends_at_the_last_event", {2, 4}, {}, {1.75f, 2.5f}},
                      TimesCase{"count_never_reached_waits_for_the_latest_time", {2, 4}, {5.0f, 6.0f}, {1.75f, 6.0f}},
                      TimesCase{"later_selections_after_earlier_ones", {2, 3}, {}, {1.75f, 2.5f}}),
    [](const ::testing::TestParamInfo<TimesCase>& param_info) { return param_info.param.name; });

TEST(EventDrivenTimesWithoutEvents, TakeTheEndOfAccrual)
{
    TrialDesign design;
    design.event_driven = 1;
    design.accrual_period = 3.0f;
    design.analysis_events[1] = 1;
    // The first subject never has its event. The second is censored at 1 after entry, before its
    // event at 2. So nobody reaches the count of 1, and the analysis falls back to accrual_period.
    const Trial trial{{0.5f, never, 100.0f}, {1.0f, 2.0f, 1.0f}};
    auto scratch = std::make_unique<EventTimeScratch>();
    EventDrivenLooks looks;
    event_driven_times(design, 1, *trial.sample, trial.n, *scratch, looks);
    EXPECT_EQ(looks.times[1], 3.0f);
    EXPECT_EQ(looks.events[1], 0);
}

// Entry and event time whose rounded sum, less the entry, rounds below the
// event time: the analysis set at the rounded sum would miss the event.
TEST(EventDrivenTimesRounding, RaiseTheTimeUntilTheSetHoldsTheEvent)
{
    constexpr float entry = 0x1.ce076p-6f;
    constexpr float event = 0x1.e186dap-1f;
    const Trial trial{{entry, event, 100.0f}};
    const float sum = entry + event;
    // The constants are used only because this precondition holds for them. Since the ASSERT
    // checks it, the test cannot pass for the wrong reason.
    ASSERT_EQ(events_seen_at(*trial.sample, 1, sum), 0) << "precondition: the rounded sum misses the event";
    TrialDesign design;
    design.event_driven = 1;
    design.analysis_events[1] = 1;
    auto scratch = std::make_unique<EventTimeScratch>();
    EventDrivenLooks looks;
    event_driven_times(design, 1, *trial.sample, trial.n, *scratch, looks);
    EXPECT_GT(looks.times[1], sum);
    EXPECT_EQ(looks.events[1], 1);
    // The float just below the chosen time does not yet see the event, so the raise goes no
    // further than it needs to.
    EXPECT_EQ(events_seen_at(*trial.sample, 1, std::nextafter(looks.times[1], 0.0f)), 0);
}

// In simulated trials of the default design each analysis is at the
// count-th of the rounded sums entry + event time in calendar order, or a few
// floats later: the first time its set holds the count.
TEST(EventDrivenTimesOfSimulatedTrials, AreTheCountsEventsAndHoldThem)
{
    TrialDesign design = testing::load_scenario("default_design");
    const int n = design_sample_size(design);
    design.event_driven = 1;
    design.num_analyses = 4;
    set_values(design.analysis_events, 1, {20.0f, 60.0f, 100.0f, 140.0f});
    const TrialModel model(design);
    SubtractiveGenerator generator;
    NullDiagnostics diagnostics;
    auto sample = std::make_unique<TrialSample>(largest_sample_size);
    auto scratch = std::make_unique<EventTimeScratch>();
    // A local copy is handed to generate_trial, so design.seed itself is left as it is.
    int seed = design.seed;
    for (int r = 0; r < 100; ++r) {
        generate_trial(n, *sample, seed, generator, model, diagnostics);
        EventDrivenLooks looks;
        event_driven_times(design, 4, *sample, n, *scratch, looks);
        std::vector<float> calendar;
        // Ties count as events: an event at its censoring time is observed, matching the analysis
        // set's rule.
        for (int i = 1; i <= n; ++i)
            if (sample->event_times[i] <= sample->censoring_times[i])
                calendar.push_back(sample->entry_times[i] + sample->event_times[i]);
        std::sort(calendar.begin(), calendar.end());
        for (int k = 1; k <= 4; ++k) {
            const int count = static_cast<int>(design.analysis_events[k]);
            ASSERT_GE(static_cast<int>(calendar.size()), count) << "precondition: replicate " << r;
            // The count-th smallest calendar time, at index count - 1 in the sorted list.
            const float sum = calendar[static_cast<std::size_t>(count - 1)];
            const float t = looks.times[k];
            // A relative 1.0E-5 allows the few floats by which the time may be raised above the
            // rounded sum.
            ASSERT_NEAR(t, sum, 1e-5f * sum) << "replicate " << r << ", analysis " << k;
            ASSERT_LT(events_seen_at(*sample, n, std::nextafter(t, 0.0f)), count) << "not the first such time";
            // Several subjects can share the chosen time, so the count seen may exceed the one
            // asked for.
            ASSERT_GE(looks.events[k], count) << "replicate " << r << ", analysis " << k;
            ASSERT_EQ(looks.events[k], events_seen_at(*sample, n, t));
        }
    }
}

// Exponential survival with hazard lambda in both groups, no censoring,
// uniform entry over R years: the share of subjects whose event is seen by
// t >= R is 1 - (exp(-lambda (t - R)) - exp(-lambda t)) / (lambda R).
TrialDesign exponential_design(float lambda, float R)
{
    // Both groups follow the same single exponential interval up to 10 years. Both censoring
    // curves stay at 1, so nobody is censored.
    TrialDesign d;
    d.accrual_period = R;
    d.baseline_intervals = 1;
    set_values(d.baseline_cutpoints, 0, {0.0f, 10.0f});
    set_values(d.baseline_survival, 0, {1.0f, std::exp(-10.0f * lambda)});
    d.alt_method = 1.0f;
    d.alt_intervals = 1;
    set_values(d.alt_cutpoints, 1, {10.0f});
    set_values(d.alt_survival, 0, {1.0f, std::exp(-10.0f * lambda)});
    d.cens_control_intervals = 1;
    set_values(d.cens_control_cutpoints, 0, {0.0f, 10.0f});
    set_values(d.cens_control_survival, 0, {1.0f, 1.0f});
    d.cens_treat_intervals = 1;
    set_values(d.cens_treat_cutpoints, 0, {0.0f, 10.0f});
    set_values(d.cens_treat_survival, 0, {1.0f, 1.0f});
    return d;
}

double exponential_share_seen(double lambda, double R, double t)
{
    // Averaging 1 - exp(-lambda (t - u)) over entry times u uniform on [0, R] gives this. For
    // example, lambda = log 2 / 1.5 and R = t = 2 give 1 - (1 - 0.397) / 0.924 = 0.347, about 139
    // events of 400.
    return 1.0 - (std::exp(-lambda * (t - R)) - std::exp(-lambda * t)) / (lambda * R);
}

TEST(ExpectedEvents, MatchTheClosedFormOfExponentialSurvival)
{
    const double lambda = std::log(2.0) / 1.5; // median 1.5 years
    const double R = 2.0;
    const TrialDesign design = exponential_design(static_cast<float>(lambda), static_cast<float>(R));
    const TrialModel model(design);
    const int n = 400;
    for (double t : {2.0, 3.0, 4.5, 8.0}) {
        const double exact = n * exponential_share_seen(lambda, R, t);
        // A relative 1.0E-3 of the closed form, about 0.14 events at t = 2.
        EXPECT_NEAR(expected_events(model, n, t), exact, 1e-3 * exact) << "t " << t;
    }
}

// The information scale is that of the null hypothesis: a better treatment
// curve leaves the expected events as they are.
TEST(ExpectedEvents, FollowTheControlCurveInBothGroups)
{
    const float lambda = std::log(2.0f) / 1.5f;
    TrialDesign design = exponential_design(lambda, 2.0f);
    const double null_events = expected_events(TrialModel(design), 400, 3.0);
    set_values(design.alt_survival, 0, {1.0f, std::exp(-10.0f * 0.5f * lambda)});
    // Exact equality: halving the treatment hazard must not change the result even in the last
    // bit.
    EXPECT_EQ(expected_events(TrialModel(design), 400, 3.0), null_events);
}

TEST(ExpectedEventTimes, InvertTheExpectedEventsAndStopAtTheLatestTimes)
{
    const double lambda = std::log(2.0) / 1.5;
    const double R = 2.0;
    TrialDesign design = exponential_design(static_cast<float>(lambda), static_cast<float>(R));
    const TrialModel model(design);
    const int n = 400;
    design.event_driven = 1;
    set_values(design.analysis_events, 1, {150.0f, 250.0f, 350.0f});
    AnalysisArray times{};
    expected_event_times(design, model, n, 3, times);
    for (int k = 1; k <= 3; ++k) {
        // The inverted times must reproduce each requested count to within half an event.
        EXPECT_NEAR(n * exponential_share_seen(lambda, R, times[k]), design.analysis_events[k], 0.5)
            << "analysis " << k;
    }
    design.latest_times_given = 1;
    // The expected time for 150 events lies above 2 years, since only about 139 are expected at 2.
    // So a latest time of 1.0 replaces it, while 50 and 100 come after the expected times and
    // change nothing.
    set_values(design.latest_analysis_times, 1, {1.0f, 50.0f, 100.0f});
    AnalysisArray capped{};
    expected_event_times(design, model, n, 3, capped);
    EXPECT_EQ(capped[1], 1.0f);
    EXPECT_EQ(capped[2], times[2]) << "a latest time after the expected one changes nothing";
    EXPECT_EQ(capped[3], times[3]);
}

} // namespace
} // namespace trialsim
