#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boundaries/boundary_update.h"
#include "design/trial_design.h"
#include "engine/replicate.h"
#include "report/diagnostics.h"

namespace trialsim {
namespace {

struct Subject {
    float entry;
    float event;     // time from entry
    float censoring; // time from entry
    float group;     // 0 control, 1 treatment
};

// Analysis times of every three-look case; they are exact in binary, so an
// expected stopping time can be compared exactly.
constexpr float t1 = 1.5f;
constexpr float t2 = 2.5f;
constexpr float t3 = 3.5f;

// Two subjects entered at 0: one has its event at 1.0, the other is still at
// risk at every analysis. The single event meets a risk set of g = 2, e = 1,
// so U = -(x - 1/2), V = 1/4 and Z = -U / sqrt(V) is exactly +1 when the event
// is in the control group and exactly -1 when it is in the treatment group,
// at every analysis from 1.5 on. A third subject enters at 3.0, so the set of
// the analysis at 3.5 holds three subjects (the first two analyses hold two)
// and the size of the last set built tells whether that analysis was reached.
// Its observed time (0.5) sorts before the event and leaves Z unchanged.
std::vector<Subject> one_event_trial(float z_sign)
{
    const float event_group = z_sign > 0.0f ? 0.0f : 1.0f;
    return {{0.0f, 1.0f, 100.0f, event_group}, {0.0f, 50.0f, 100.0f, 1.0f - event_group}, {3.0f, 50.0f, 100.0f, 0.0f}};
}

class ReplicateTest : public ::testing::Test {
protected:
    ReplicateTest() : workspace_(std::make_unique<ReplicateWorkspace>(largest_sample_size))
    {
        design_.num_analyses = 3;
        design_.analysis_times = {0.0f, t1, t2, t3};
        design_.num_statistics = 1;
        design_.type1_error = 0.05f;
        design_.num_sides = 1;
        design_.futility_flag = 1.0f;
        design_.boundary_method = method_user;
        design_.variance_min = {0.0f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
        design_.variance_max = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    }

    void load(const std::vector<Subject>& subjects)
    {
        int i = 0;
        for (const Subject& s : subjects) {
            ++i;
            workspace_->sample.entry_times[static_cast<std::size_t>(i)] = s.entry;
            workspace_->sample.event_times[static_cast<std::size_t>(i)] = s.event;
            workspace_->sample.censoring_times[static_cast<std::size_t>(i)] = s.censoring;
            workspace_->sample.groups[static_cast<std::size_t>(i)] = s.group;
        }
        sample_size_ = i;
    }

    // Fixed boundaries of statistic i, as the run records them once under method 4.
    void set_history(int statistic, const std::vector<float>& boundaries)
    {
        int k = 0;
        for (float b : boundaries)
            workspace_->tables.boundary_history[static_cast<std::size_t>(statistic)][static_cast<std::size_t>(++k)] = b;
    }

    const ReplicateOutcome& evaluate()
    {
        const ReplicateRule rule{&design_, make_boundary_rule(design_, design_.boundary_method, design_.num_analyses),
                                 sample_size_};
        evaluate_replicate(rule, *workspace_, design_.cumulative_error, design_.upper_boundary, diagnostics_, outcome_);
        return outcome_;
    }

    TrialDesign design_;
    std::unique_ptr<ReplicateWorkspace> workspace_;
    CollectedDiagnostics diagnostics_;
    ReplicateOutcome outcome_;
    int sample_size_ = 0;
};

TEST_F(ReplicateTest, TheHandMadeTrialHasTheStatisticItWasBuiltFor)
{
    for (float sign : {1.0f, -1.0f}) {
        load(one_event_trial(sign));
        set_history(1, {5.0f, 5.0f, 5.0f});
        evaluate();
        EXPECT_EQ(workspace_->statistics.z_values[1], sign);
        EXPECT_EQ(workspace_->statistics.statistic_variances[1], 0.25f);
        EXPECT_EQ(workspace_->set.count, 3);
    }
}

struct StopCase {
    const char* name;
    float z; // +1 or -1 at every analysis
    int sides;
    float futility_flag;
    std::vector<float> upper;    // B(1..3)
    std::vector<float> futility; // futility_boundary(1..3)
    bool rejected;
    float stop_time;
    StopReason reason;
};

const float just_above_one = std::nextafter(1.0f, 2.0f);
const float just_below_one = std::nextafter(1.0f, 0.0f);

// Z is +1 or -1 at all three analyses (1.5, 2.5, 3.5); only the boundaries
// move. Every case stops somewhere: at the final analysis a running statistic
// records 3.5 whatever its tests give.
const StopCase stop_cases[] = {
    {"Z equal to B rejects", 1.0f, 1, 1.0f, {5, 1, 5}, {-9, -9, -9}, true, t2, StopReason::rejected_upper},
    {"Z just below B goes on",
     1.0f,
     1,
     1.0f,
     {5, just_above_one, 5},
     {-9, -9, -9},
     false,
     t3,
     StopReason::final_analysis},
    {"crossing at the first analysis", 1.0f, 1, 1.0f, {1, 5, 5}, {-9, -9, -9}, true, t1, StopReason::rejected_upper},
    {"no second test after a rejection",
     1.0f,
     1,
     1.0f,
     {5, 1, -100},
     {-9, -9, -9},
     true,
     t2,
     StopReason::rejected_upper},
    {"two sides: Z equal to -B rejects", -1.0f, 2, 1.0f, {5, 1, 5}, {-9, -9, -9}, true, t2, StopReason::rejected_lower},
    {"two sides: Z just above -B goes on",
     -1.0f,
     2,
     1.0f,
     {5, just_above_one, 5},
     {-9, -9, -9},
     false,
     t3,
     StopReason::final_analysis},
    {"one side: Z equal to -B does not reject",
     -1.0f,
     1,
     1.0f,
     {5, 1, 5},
     {-9, -9, -9},
     false,
     t3,
     StopReason::final_analysis},
    {"three sides are not two sides", -1.0f, 3, 1.0f, {5, 1, 5}, {-9, -9, -9}, false, t3, StopReason::final_analysis},
    {"Z equal to the futility boundary stops", 1.0f, 1, 2.0f, {5, 5, 5}, {-9, 1, -9}, false, t2, StopReason::futility},
    {"Z just above the futility boundary goes on",
     1.0f,
     1,
     2.0f,
     {5, 5, 5},
     {-9, just_below_one, -9},
     false,
     t3,
     StopReason::final_analysis},
    {"futility flag 1.5 is no futility stop",
     1.0f,
     1,
     1.5f,
     {5, 5, 5},
     {-9, 1, -9},
     false,
     t3,
     StopReason::final_analysis},
    {"futility flag 1 ignores the futility boundary",
     1.0f,
     1,
     1.0f,
     {5, 5, 5},
     {9, 9, 9},
     false,
     t3,
     StopReason::final_analysis},
    {"rejection is tested before futility",
     1.0f,
     1,
     2.0f,
     {5, 1, 5},
     {-9, 1, -9},
     true,
     t2,
     StopReason::rejected_upper},
    {"two-sided rejection before futility",
     -1.0f,
     2,
     2.0f,
     {5, 1, 5},
     {-9, 9, -9},
     true,
     t2,
     StopReason::rejected_lower},
    {"final analysis: Z equal to B rejects",
     1.0f,
     1,
     1.0f,
     {5, 5, 1},
     {-9, -9, -9},
     true,
     t3,
     StopReason::rejected_upper},
    {"final analysis: two sides, Z equal to -B",
     -1.0f,
     2,
     1.0f,
     {5, 5, 1},
     {-9, -9, -9},
     true,
     t3,
     StopReason::rejected_lower},
    {"final analysis without a crossing records t",
     1.0f,
     1,
     1.0f,
     {5, 5, 5},
     {-9, -9, -9},
     false,
     t3,
     StopReason::final_analysis},
    {"final analysis futility records t once",
     1.0f,
     1,
     2.0f,
     {5, 5, 5},
     {-9, -9, 1},
     false,
     t3,
     StopReason::final_analysis},
};

TEST_F(ReplicateTest, StoppingRules)
{
    for (const StopCase& c : stop_cases) {
        SCOPED_TRACE(c.name);
        load(one_event_trial(c.z));
        design_.num_sides = c.sides;
        design_.futility_flag = c.futility_flag;
        int k = 0;
        for (float f : c.futility) design_.futility_boundary[static_cast<std::size_t>(++k)] = f;
        set_history(1, c.upper);
        const ReplicateOutcome& outcome = evaluate();
        EXPECT_EQ(outcome.rejected[1], c.rejected);
        EXPECT_TRUE(outcome.stopped[1]);
        EXPECT_EQ(outcome.stop_time[1], c.stop_time);
        EXPECT_EQ(outcome.empty_count, 0);
        EXPECT_EQ(outcome.stop_reason[1], c.reason);
        const int stop_k = c.stop_time == t1 ? 1 : c.stop_time == t2 ? 2 : 3;
        EXPECT_EQ(outcome.stop_analysis[1], stop_k);
        EXPECT_EQ(outcome.last_analysis, stop_k);
        for (int a = 1; a <= stop_k; ++a) {
            EXPECT_EQ(outcome.boundary[1][a], c.upper[static_cast<std::size_t>(a - 1)]) << "analysis " << a;
            EXPECT_EQ(outcome.information[1][a], 0.25f) << "analysis " << a;
            EXPECT_EQ(outcome.subjects[a], a < 3 ? 2 : 3) << "analysis " << a;
            EXPECT_EQ(outcome.events[a], 1) << "analysis " << a;
        }
    }
}

// The last set built is the one of the last analysis reached: two subjects at
// 1.5 and 2.5, three at 3.5.
TEST_F(ReplicateTest, LaterAnalysesAreSkippedOnceEveryStatisticHasStopped)
{
    design_.num_statistics = 2;
    load(one_event_trial(1.0f));
    set_history(1, {1, -100, -100}); // rejects at 1.5
    set_history(2, {5, 1, -100});    // rejects at 2.5
    const ReplicateOutcome& outcome = evaluate();
    EXPECT_EQ(outcome.stop_time[1], t1);
    EXPECT_EQ(outcome.stop_time[2], t2);
    EXPECT_TRUE(outcome.rejected[1] && outcome.rejected[2]);
    EXPECT_EQ(workspace_->set.count, 2) << "the analysis at 3.5 was built";
}

TEST_F(ReplicateTest, OneRunningStatisticKeepsTheAnalysesGoingWithoutRetestingTheStoppedOne)
{
    design_.num_statistics = 2;
    load(one_event_trial(1.0f));
    set_history(1, {1, -100, -100}); // would reject again at every later analysis
    set_history(2, {5, 5, 5});
    const ReplicateOutcome& outcome = evaluate();
    EXPECT_EQ(outcome.stop_time[1], t1);
    EXPECT_EQ(outcome.stop_time[2], t3);
    EXPECT_TRUE(outcome.rejected[1]);
    EXPECT_FALSE(outcome.rejected[2]);
    EXPECT_EQ(workspace_->set.count, 3);
}

struct EmptyCase {
    const char* name;
    std::vector<float> times;
    bool stopped;
    float stop_time;
    std::vector<float> empty_times;
};

// Every subject enters at 2.0. The dialogs keep analysis times in the order
// typed, so a final analysis before any entry is possible after a later one.
const EmptyCase empty_cases[] = {
    {"single analysis before any entry adds nothing", {1.0f}, false, 0.0f, {1.0f}},
    {"empty final analysis adds nothing", {2.5f, 1.0f}, false, 0.0f, {1.0f}},
    {"empty first analysis, then the final one", {1.0f, 2.5f}, true, 2.5f, {1.0f}},
    {"two empty analyses", {0.5f, 2.0f, 2.5f}, true, 2.5f, {0.5f, 2.0f}},
};

TEST_F(ReplicateTest, AnalysesBeforeAnyEntry)
{
    for (const EmptyCase& c : empty_cases) {
        SCOPED_TRACE(c.name);
        load({{2.0f, 0.1f, 100.0f, 0.0f}, {2.0f, 50.0f, 100.0f, 1.0f}});
        design_.num_analyses = static_cast<int>(c.times.size());
        int k = 0;
        for (float t : c.times) design_.analysis_times[static_cast<std::size_t>(++k)] = t;
        set_history(1, {5, 5, 5});
        const ReplicateOutcome& outcome = evaluate();
        EXPECT_EQ(outcome.stopped[1], c.stopped);
        if (c.stopped) {
            EXPECT_EQ(outcome.stop_time[1], c.stop_time);
        }
        EXPECT_FALSE(outcome.rejected[1]);
        EXPECT_EQ(outcome.last_analysis, design_.num_analyses);
        EXPECT_EQ(outcome.stop_reason[1], c.stopped ? StopReason::final_analysis : StopReason::running);
        ASSERT_EQ(outcome.empty_count, static_cast<int>(c.empty_times.size()));
        int e = 0;
        for (float t : c.empty_times) EXPECT_EQ(outcome.empty_times[static_cast<std::size_t>(++e)], t);
    }
}

// A treatment subject censored at 0.5 leaves two control events whose risk
// sets hold controls only: U = 0 and V = 0 with two events. Z is then 0, a
// value every comparison can handle (a NaN would fail Z >= 0).
TEST_F(ReplicateTest, ZeroVarianceWithEventsGivesZeroThatMeetsAZeroBoundary)
{
    design_.num_analyses = 1;
    design_.analysis_times[1] = 3.5f;
    load({{0.0f, 50.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 100.0f, 0.0f}, {0.0f, 2.0f, 100.0f, 0.0f}});

    set_history(1, {0.0f});
    const ReplicateOutcome& at_zero = evaluate();
    EXPECT_EQ(workspace_->statistics.event_count, 2);
    EXPECT_EQ(workspace_->statistics.statistic_variances[1], 0.0f);
    EXPECT_EQ(workspace_->statistics.z_values[1], 0.0f);
    EXPECT_TRUE(at_zero.rejected[1]);

    set_history(1, {1.0e-30f});
    EXPECT_FALSE(evaluate().rejected[1]);

    design_.futility_flag = 2.0f;
    design_.futility_boundary[1] = 0.0f;
    const ReplicateOutcome& futile = evaluate();
    EXPECT_FALSE(futile.rejected[1]);
    EXPECT_TRUE(futile.stopped[1]);
}

TEST_F(ReplicateTest, UserBoundariesAreReadAndNeverRewritten)
{
    load(one_event_trial(1.0f));
    set_history(1, {5, 1, 5});
    workspace_->tables.observed_variances[1] = {0.0f, -7.0f, -7.0f, -7.0f};
    const ReplicateOutcome& outcome = evaluate();
    EXPECT_TRUE(outcome.rejected[1]);
    EXPECT_EQ(outcome.stop_time[1], t2);
    const AnalysisArray& history = workspace_->tables.boundary_history[1];
    EXPECT_EQ(history[1], 5.0f);
    EXPECT_EQ(history[2], 1.0f);
    EXPECT_EQ(history[3], 5.0f);
    EXPECT_EQ(workspace_->tables.observed_variances[1][1], -7.0f) << "the observed information is not needed";
}

// Under the other methods the boundaries come from the replicate's own
// information: Haybittle's b at the interim analyses once V = 0.25 reaches
// variance_min, 5.0 (no stop) while it does not.
TEST_F(ReplicateTest, HaybittleBoundariesComeFromTheObservedInformation)
{
    design_.boundary_method = method_haybittle;
    design_.boundary_b = 1.0f;
    load(one_event_trial(1.0f));
    set_history(1, {9, 9, 9}); // a previous replicate's values, to be replaced
    const ReplicateOutcome& crossing = evaluate();
    EXPECT_TRUE(crossing.rejected[1]);
    EXPECT_EQ(crossing.stop_time[1], t1);
    EXPECT_EQ(workspace_->tables.observed_variances[1][1], 0.25f);
    EXPECT_EQ(workspace_->tables.boundary_history[1][1], 1.0f);

    // Too little information at every look: no stop at the interim analyses,
    // the fixed-sample boundary z(0.95) = 1.645 at the final one, which Z = 1
    // does not reach.
    design_.variance_min[1] = 0.3f;
    const ReplicateOutcome& waiting = evaluate();
    EXPECT_FALSE(waiting.rejected[1]);
    EXPECT_EQ(waiting.stop_time[1], t3);
    EXPECT_EQ(workspace_->tables.boundary_history[1][1], 5.0f);
    EXPECT_EQ(workspace_->tables.boundary_history[1][2], 5.0f);
    EXPECT_NEAR(workspace_->tables.boundary_history[1][3], 1.6449f, 1.0e-3f); // normal tables
}

} // namespace
} // namespace trialsim
