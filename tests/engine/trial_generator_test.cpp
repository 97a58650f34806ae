#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "design/trial_design.h"
#include "numerics/subtractive_generator.h"
#include "engine/survival_curve.h"
#include "engine/trial_generator.h"
#include "engine/trial_sample.h"
#include "report/diagnostics.h"

namespace trialsim {
namespace {

template <std::size_t N> void fill(std::array<float, N>& target, std::initializer_list<float> values)
{
    std::size_t i = 0;
    for (float v : values) target[i++] = v;
}

// Control events: baseline S(5) = 0.5, S(8) = 1E-5. Treatment events:
// S(1) = 0.9, S(3) = 0.7, S(8) = 1E-5 (or hazard ratios 0.6, 0.7, 0.8 on the
// same cutpoints). No crossover points unless a test sets them.
TrialDesign sample_design()
{
    TrialDesign d;
    d.accrual_period = 3.0f;
    d.baseline_intervals = 2;
    fill(d.baseline_cutpoints, {0.0f, 5.0f, 8.0f});
    fill(d.baseline_survival, {1.0f, 0.5f, 1.0e-5f});
    d.alt_intervals = 3;
    fill(d.alt_cutpoints, {0.0f, 1.0f, 3.0f, 8.0f});
    fill(d.alt_survival, {1.0f, 0.9f, 0.7f, 1.0e-5f});
    fill(d.hazard_ratios, {0.0f, 0.6f, 0.7f, 0.8f});
    d.alt_method = 1.0f;
    d.cens_control_intervals = 2;
    fill(d.cens_control_cutpoints, {0.0f, 5.0f, 8.0f});
    fill(d.cens_control_survival, {1.0f, 0.933f, 1.0e-5f});
    d.cens_treat_intervals = 1;
    fill(d.cens_treat_cutpoints, {0.0f, 4.0f});
    fill(d.cens_treat_survival, {1.0f, 0.8f});
    return d;
}

void set_points(CrossoverPoints& points, int count, float time, float rate)
{
    points.count = count;
    for (int m = 1; m <= count; ++m) {
        points.times[static_cast<std::size_t>(m)] = time;
        points.rates[static_cast<std::size_t>(m)] = rate;
    }
}

// The random stream of a seed, read position by position, from a generator
// of its own.
class Stream {
public:
    explicit Stream(int seed) : seed_(seed) {}
    float operator[](std::size_t k)
    {
        while (draws_.size() <= k) draws_.push_back(uniform_random(generator_, seed_));
        return draws_[k];
    }

private:
    SubtractiveGenerator generator_;
    int seed_;
    std::vector<float> draws_;
};

// How many draws took a fresh generator seeded with `seed` to the state of
// `after`: the count of uniform numbers the code under test consumed.
int draws_used(const SubtractiveGenerator& after, int seed)
{
    SubtractiveGenerator counter;
    for (int k = 1; k <= 100000; ++k) {
        uniform_random(counter, seed);
        if (counter == after) return k;
    }
    return -1;
}

class GenerateTrial : public ::testing::Test {
protected:
    TrialDesign design = sample_design();
    TrialSample sample{largest_sample_size};
    SubtractiveGenerator generator;
    NullDiagnostics diagnostics;

    // Generates n subjects from a fresh generator with `seed`; returns the draws used.
    int generate(const TrialModel& model, int n, int seed)
    {
        generator = SubtractiveGenerator{};
        int variable = seed;
        generate_trial(n, sample, variable, generator, model, diagnostics);
        EXPECT_EQ(variable, 1); // the first draw seeded and left 1 behind
        return draws_used(generator, seed);
    }
    std::size_t at(int i) const { return static_cast<std::size_t>(i); }
};

// With no crossover point before any event, each subject takes exactly entry,
// u and w, in that order, from consecutive positions of the stream; the first
// n/2 (truncated) subjects are the control group.
TEST_F(GenerateTrial, ThreeDrawsPerSubjectWhenNoPointLiesBeforeTheEvent)
{
    TrialModel model(design);
    set_points(model.dropin, 3, 1000.0f, 1.0f);
    set_points(model.dropout, 2, 1000.0f, 1.0f);
    for (int n : {7, 1, 2, 40}) {
        const int seed = -123457;
        ASSERT_EQ(generate(model, n, seed), 3 * n) << "n = " << n;
        Stream d(seed);
        const int control = n / 2;
        for (int i = 1; i <= n; ++i) {
            const std::size_t p = 3 * at(i - 1);
            const bool is_control = i <= control;
            EXPECT_EQ(sample.groups[at(i)], is_control ? 0.0f : 1.0f) << "n = " << n << ", subject " << i;
            EXPECT_EQ(sample.entry_times[at(i)], d[p] * 3.0f);
            EXPECT_EQ(sample.event_times[at(i)],
                      time_for_survival(is_control ? model.baseline : model.alternative, d[p + 1]));
            EXPECT_EQ(sample.censoring_times[at(i)],
                      time_for_survival(is_control ? model.control_censoring : model.treatment_censoring, d[p + 2]));
            ASSERT_LE(sample.event_times[at(i)], 1000.0f); // precondition: no point before the event
        }
    }
}

TEST_F(GenerateTrial, OddSampleSizePutsTheExtraSubjectInTheTreatmentGroup)
{
    TrialModel model(design);
    generate(model, 7, -99);
    const float expected[] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(sample.groups[at(i)], expected[i]) << i;
    generate(model, 1, -99);
    EXPECT_EQ(sample.groups[1], 1.0f);
    EXPECT_EQ(sample.event_times[1], time_for_survival(model.alternative, Stream(-99)[1]));
}

// Every point before the event costs one draw v; with rate 0 the subject
// crosses only if v is exactly 0, which none of these draws is.
TEST_F(GenerateTrial, EachPointBeforeTheEventCostsOneDraw)
{
    for (int points : {1, 3, 20}) {
        TrialModel model(design);
        set_points(model.dropin, points, 0.0f, 0.0f);
        set_points(model.dropout, points, 0.0f, 0.0f);
        const int n = 9;
        const int seed = -4711;
        ASSERT_EQ(generate(model, n, seed), n * (3 + points)) << points << " points";
        Stream d(seed);
        for (int i = 1; i <= n; ++i) {
            const std::size_t p = (3 + static_cast<std::size_t>(points)) * at(i - 1);
            for (std::size_t v = 0; v < static_cast<std::size_t>(points); ++v) ASSERT_NE(d[p + 2 + v], 0.0f);
            const bool is_control = i <= n / 2;
            EXPECT_EQ(sample.event_times[at(i)],
                      time_for_survival(is_control ? model.baseline : model.alternative, d[p + 1]));
            EXPECT_EQ(sample.censoring_times[at(i)],
                      time_for_survival(is_control ? model.control_censoring : model.treatment_censoring,
                                        d[p + 2 + static_cast<std::size_t>(points)]));
        }
    }
}

// The comparisons include equality: an event exactly at a point does not lie
// before it (no draw), and a draw v equal to the rate crosses over. The point
// and the rate are set from the stream so that the equalities hold exactly.
TEST_F(GenerateTrial, EventAtAPointCostsNoDrawAndADrawEqualToTheRateCrosses)
{
    const int seed = -2024;
    Stream d(seed);
    TrialModel model(design);
    const float own = time_for_survival(model.alternative, d[1]);
    set_points(model.dropout, 1, own, 1.0f);
    ASSERT_EQ(generate(model, 1, seed), 3);
    EXPECT_EQ(sample.event_times[1], own);

    set_points(model.dropout, 1, 0.0f, d[2]);
    ASSERT_EQ(generate(model, 1, seed), 4);
    EXPECT_EQ(sample.event_times[1], time_for_survival(model.baseline, d[1]));
}

// A rate of 1 or more crosses at the first point before the event. Every
// point is at time 0, so the other group's time at the reused u already lies
// beyond it: one v, no further attempt, and the later points are not looked
// at (4 draws per subject).
TEST_F(GenerateTrial, RateOfOneOrMoreCrossesOnceAtTheFirstPointReusingU)
{
    for (float rate : {1.0f, 5.0f}) {
        TrialModel model(design);
        set_points(model.dropin, 3, 0.0f, rate);
        set_points(model.dropout, 3, 0.0f, rate);
        const int n = 10;
        const int seed = -31;
        ASSERT_EQ(generate(model, n, seed), 4 * n) << "rate " << rate;
        Stream d(seed);
        for (int i = 1; i <= n; ++i) {
            const std::size_t p = 4 * at(i - 1);
            const bool is_control = i <= n / 2;
            // Control subjects take the treatment survival and vice versa.
            EXPECT_EQ(sample.event_times[at(i)],
                      time_for_survival(is_control ? model.alternative : model.baseline, d[p + 1]));
            EXPECT_EQ(sample.censoring_times[at(i)],
                      time_for_survival(is_control ? model.control_censoring : model.treatment_censoring, d[p + 3]));
            EXPECT_EQ(sample.groups[at(i)], is_control ? 0.0f : 1.0f); // the group as randomised
        }
    }
}

// A lone treatment subject (n = 1) drops out at 2 years with certainty. The
// control survival at 2 is only 0.1, so the crossover's attempts are often
// rejected: each rejected attempt costs one more draw, and the event time
// is the control time of the first draw that lies beyond 2. Expected draws
// are found by reading the stream as the rule describes; the seeds are
// chosen to cover no crossing, immediate success and several rejections.
TEST_F(GenerateTrial, EachRejectedCrossoverAttemptCostsOneDraw)
{
    design.baseline_intervals = 1;
    fill(design.baseline_cutpoints, {0.0f, 2.0f});
    fill(design.baseline_survival, {1.0f, 0.1f});
    design.alt_intervals = 1;
    fill(design.alt_cutpoints, {0.0f, 10.0f});
    fill(design.alt_survival, {1.0f, 0.6f}); // S(2) = 0.903
    TrialModel model(design);
    set_points(model.dropout, 2, 2.0f, 1.0f); // the second point is never looked at after a crossing
    model.dropout.times[2] = 0.5f;

    int with_rejections = 0;
    int most_rejections = 0;
    for (int seed = -1; seed >= -60; --seed) {
        Stream d(seed);
        const float own = time_for_survival(model.alternative, d[1]);
        std::size_t next = 2; // entry and u read
        int rejected = 0;
        float event = own;
        // Points 1 (time 2) and 2 (time 0.5) in order; the first before the event crosses.
        for (float point : {2.0f, 0.5f}) {
            if (own <= point) continue;
            ++next; // v, accepted at rate 1
            float u = d[1];
            while ((event = time_for_survival(model.baseline, u)) <= point) {
                u = d[next++];
                ++rejected;
            }
            break;
        }
        ASSERT_EQ(generate(model, 1, seed), static_cast<int>(next) + 1) << "seed " << seed;
        EXPECT_EQ(sample.event_times[1], event) << "seed " << seed;
        EXPECT_EQ(sample.censoring_times[1], time_for_survival(model.treatment_censoring, d[next]));
        if (rejected > 0) ++with_rejections;
        most_rejections = std::max(most_rejections, rejected);
    }
    EXPECT_GE(with_rejections, 10); // the cases above really exercise the rejection loop
    EXPECT_GE(most_rejections, 5);
}

// When the other group's survival at the crossover point is higher than the
// own group's, the reused u already gives a time beyond the point: the first
// attempt succeeds, so a crossing subject costs exactly 4 draws.
TEST_F(GenerateTrial, FirstAttemptSucceedsWhenTheOtherGroupSurvivesLonger)
{
    // Own (treatment) S(1) = 0.9; other (control) S(1) = 0.5^(1/5) = 0.87 is
    // lower, so turn it around: a control subject drops in to the treatment.
    TrialModel model(design);
    set_points(model.dropin, 1, 1.0f, 1.0f);
    int crossings = 0;
    for (int seed = -1; seed >= -40; --seed) {
        const int used = generate(model, 2, seed); // subject 1 control, subject 2 treatment
        Stream d(seed);
        const bool crosses = time_for_survival(model.baseline, d[1]) > 1.0f;
        ASSERT_EQ(used, (crosses ? 4 : 3) + 3) << "seed " << seed;
        if (crosses) {
            ++crossings;
            EXPECT_EQ(sample.event_times[1], time_for_survival(model.alternative, d[1]));
        }
    }
    EXPECT_GE(crossings, 20);
}

// The treatment group's own distribution is the hazard-ratio inversion when
// alt_method is above 1.5, in the group's own draws and in drop-ins alike.
TEST_F(GenerateTrial, HazardRatioAlternativeWhenAltMethodIsAboveOneAndAHalf)
{
    for (float method : {1.0f, 2.0f}) {
        design.alt_method = method;
        TrialModel model(design);
        ASSERT_EQ(model.treatment_by_hazard_ratios, method > 1.5f);
        ASSERT_EQ(model.hazard_ratio_alternative.baseline, &model.baseline);
        set_points(model.dropin, 1, 0.0f, 1.0f); // the control subject crosses at once, reusing u
        const int seed = -8;
        ASSERT_EQ(generate(model, 2, seed), 4 + 3);
        Stream d(seed);
        auto treatment = [&](float u) {
            return method > 1.5f ? hazard_ratio_time_for_survival(model.hazard_ratio_alternative, u, diagnostics)
                                 : time_for_survival(model.alternative, u);
        };
        EXPECT_EQ(sample.event_times[1], treatment(d[1])) << "alt_method " << method;
        EXPECT_EQ(sample.event_times[2], treatment(d[5])) << "alt_method " << method;
        // Precondition: the two treatment distributions give different times here.
        EXPECT_NE(hazard_ratio_time_for_survival(model.hazard_ratio_alternative, d[5], diagnostics),
                  time_for_survival(model.alternative, d[5]));
    }
}

// A run calls generate_trial once per replicate with the design's seed: the
// first call seeds from the negative value and leaves 1, the next continues
// the stream, and passing the negative seed again starts it over.
TEST_F(GenerateTrial, ReplicatesContinueTheStreamUntilANegativeSeedRestartsIt)
{
    const TrialModel model(design);
    int seed = -123457;
    generate_trial(5, sample, seed, generator, model, diagnostics);
    EXPECT_EQ(seed, 1);
    const TrialSample first = sample;
    generate_trial(5, sample, seed, generator, model, diagnostics);
    EXPECT_EQ(seed, 1);
    EXPECT_EQ(sample.entry_times[1], Stream(-123457)[15] * 3.0f);
    seed = -123457;
    generate_trial(5, sample, seed, generator, model, diagnostics);
    EXPECT_EQ(sample.entry_times, first.entry_times);
    EXPECT_EQ(sample.event_times, first.event_times);
    EXPECT_EQ(sample.censoring_times, first.censoring_times);
}

} // namespace
} // namespace trialsim
