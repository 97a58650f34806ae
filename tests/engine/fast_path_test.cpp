#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "design/event_analyses.h"
#include "design/trial_design.h"
#include "engine/analysis_set.h"
#include "engine/diagnostic_buffer.h"
#include "engine/event_order.h"
#include "engine/exchange_sort_ties.h"
#include "engine/fast_trial_generator.h"
#include "engine/logrank_statistics.h"
#include "engine/operating_characteristics.h"
#include "engine/ordered_logrank.h"
#include "engine/run_services.h"
#include "engine/survival_curve.h"
#include "engine/trial_generator.h"
#include "engine/trial_sample.h"
#include "numerics/subtractive_generator.h"
#include "report/diagnostics.h"
#include "report/report_test_support.h"
#include "report/reported_run.h"
#include "report/simulation_report.h"
#include "scenarios/scenarios.h"

namespace trialsim {
namespace {

using testing::blank_report;
using testing::confirmed_default_design;
using testing::set_values;

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// ---------------------------------------------------------------------------
// The order of an analysis set: radix sort plus reconstructed ties against the
// exchange sort itself.

// Random trials whose times come from a coarse grid, so that most analysis
// sets hold many entries of equal time with different groups and flags.
std::unique_ptr<TrialSample> tied_sample(std::mt19937& rng, int n, float grid)
{
    auto sample = std::make_unique<TrialSample>(largest_sample_size);
    std::uniform_int_distribution<int> step(0, 12);
    std::uniform_int_distribution<int> coin(0, 1);
    for (int i = 1; i <= n; ++i) {
        sample->entry_times[i] = grid * static_cast<float>(step(rng));
        sample->event_times[i] = grid * static_cast<float>(step(rng) + 1);
        sample->censoring_times[i] = grid * static_cast<float>(step(rng)); // 0 now and then: left out
        sample->groups[i] = static_cast<float>(coin(rng));
    }
    return sample;
}

// `codes` with each run of censored entries of equal time (`set`'s sorted
// times) in ascending order: the statistics read such a run the same way
// in any order, so order_events leaves it as the radix sort gives it.
std::vector<std::uint8_t> censored_runs_sorted(std::vector<std::uint8_t> codes, const AnalysisSet& set)
{
    const auto censored = [&](std::size_t i) { return (codes[i] & event_code_flag) == 0; };
    for (std::size_t first = 0; first < codes.size();) {
        std::size_t last = first + 1;
        while (censored(first) && last < codes.size() && censored(last) &&
               set.observed_times[last + 1] == set.observed_times[first + 1])
            ++last;
        std::sort(codes.begin() + static_cast<std::ptrdiff_t>(first),
                  codes.begin() + static_cast<std::ptrdiff_t>(last));
        first = last;
    }
    return codes;
}

std::vector<std::uint8_t> reference_codes(const TrialSample& sample, int n, float t, AnalysisSet& set)
{
    build_analysis_set(sample, n, t, set);
    sort_analysis_set(set);
    std::vector<std::uint8_t> codes;
    for (int i = 1; i <= set.count; ++i)
        codes.push_back(static_cast<std::uint8_t>((set.event_flags[i] == 1 ? event_code_flag : 0) |
                                                  (set.observed_groups[i] == 1.0f ? event_code_treatment : 0)));
    return codes;
}

// Sets of every size from 1 to 400 (the gaps of the exchange sort go through
// odd and even halvings) and a few of thousands (the trial's sorts take wider
// digits above 2048 subjects), each with many ties of mixed group and flag:
// the groups and flags come out in the exchange sort's order.
TEST(EventOrder, GivesTheExchangeSortOrderOfGroupsAndFlags)
{
    std::mt19937 rng(20240611);
    auto set = std::make_unique<AnalysisSet>(largest_sample_size);
    auto scratch = std::make_unique<EventOrderScratch>();
    auto order = std::make_unique<EventOrder>();
    int mixed_ties = 0;
    std::vector<int> sizes;
    for (int n = 1; n <= 400; ++n) sizes.push_back(n);
    // 70000: subject numbers and chain counts beyond 16 bits.
    for (const int n : {2049, 4000, 7000, 70000}) sizes.push_back(n);
    for (const int n : sizes) {
        const auto sample = tied_sample(rng, n, 0.25f);
        for (const float t : {0.5f, 1.75f, 3.0f, 100.0f}) {
            const std::vector<std::uint8_t> expected = reference_codes(*sample, n, t, *set);
            // Without a horizon, and with t itself as the horizon (the
            // subjects final after it are left unsorted).
            for (const float horizon : {std::numeric_limits<float>::infinity(), t}) {
                prepare_event_order(*sample, n, *scratch, horizon);
                ASSERT_TRUE(order_events(*sample, n, t, *scratch, *order));
                ASSERT_EQ(order->count, static_cast<int>(expected.size())) << "n " << n << " t " << t;
                const std::vector<std::uint8_t> fast = censored_runs_sorted(
                    std::vector<std::uint8_t>(order->codes.begin(), order->codes.begin() + order->count), *set);
                const std::vector<std::uint8_t> reference = censored_runs_sorted(expected, *set);
                for (std::size_t i = 0; i < fast.size(); ++i)
                    ASSERT_EQ(fast[i], reference[i])
                        << "n " << n << " t " << t << " horizon " << horizon << " entry " << i;
            }
            EXPECT_FALSE(order_events(*sample, n, std::nextafter(t, 1000.0f), *scratch, *order)); // beyond it
            for (int i = 1; i < set->count; ++i)
                mixed_ties += set->observed_times[i] == set->observed_times[i + 1] &&
                              (set->observed_groups[i] != set->observed_groups[i + 1] ||
                               set->event_flags[i] != set->event_flags[i + 1]);
        }
    }
    EXPECT_GT(mixed_ties, 10000); // the cases above do exercise the reconstruction
}

// The reconstruction of where the exchange sort leaves tied entries, checked
// entry by entry: the identity of each entry travels with it through
// sort_analysis_set in its group field, which the sort moves but never reads.
TEST(ExchangeSortTies, PlacesEveryTiedEntryWhereTheExchangeSortLeavesIt)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> value(0, 9);
    auto set = std::make_unique<AnalysisSet>(largest_sample_size);
    auto scratch = std::make_unique<TieOrderScratch>();
    for (const int count : {2, 3, 5, 8, 13, 64, 99, 100, 257, 1000, 7000, 70000}) {
        set->count = count;
        std::vector<float> times(static_cast<std::size_t>(count));
        for (int p = 0; p < count; ++p) {
            times[static_cast<std::size_t>(p)] = static_cast<float>(value(rng));
            set->observed_times[p + 1] = times[static_cast<std::size_t>(p)];
            set->observed_groups[p + 1] = static_cast<float>(p); // identity, exact below 2^24
            set->event_flags[p + 1] = 0;
        }
        sort_analysis_set(*set);
        for (float tie = 0.0f; tie <= 9.0f; tie += 1.0f) {
            std::vector<int> entries;
            for (int p = 0; p < count; ++p)
                if (times[static_cast<std::size_t>(p)] == tie) entries.push_back(p);
            if (entries.empty()) continue;
            std::vector<int> expected;
            for (int i = 1; i <= count; ++i)
                if (set->observed_times[i] == tie) expected.push_back(static_cast<int>(set->observed_groups[i]));
            exchange_sort_tie_order(times.data(), count, tie, entries.data(), static_cast<int>(entries.size()),
                                    *scratch);
            EXPECT_EQ(entries, expected) << "count " << count << " tie " << tie;
        }
    }
}

// Entries of equal time and equal group and flag are indistinguishable to the
// statistics: the set holds the same three values for each of them, so any
// order among them gives the same arrays. Only the radix order of such
// entries differs from the exchange order, and here it is left unreconstructed;
// the statistics from both orders must still agree bit for bit.
TEST(EventOrder, TiesOfEqualGroupAndFlagNeedNoReconstruction)
{
    auto sample = std::make_unique<TrialSample>(largest_sample_size);
    // Subjects 1-4 all censored at the analysis (time 1.0, control); 5 and 6
    // events at 0.5 (treatment); 7 an event at 0.75 (control).
    const float entries[] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    const float events[] = {9.0f, 9.0f, 9.0f, 9.0f, 0.5f, 0.5f, 0.75f};
    const float groups[] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    for (int i = 1; i <= 7; ++i) {
        sample->entry_times[i] = entries[i - 1];
        sample->event_times[i] = events[i - 1];
        sample->censoring_times[i] = 9.0f;
        sample->groups[i] = groups[i - 1];
    }
    auto set = std::make_unique<AnalysisSet>(largest_sample_size);
    auto scratch = std::make_unique<EventOrderScratch>();
    auto order = std::make_unique<EventOrder>();
    prepare_event_order(*sample, 7, *scratch);
    ASSERT_TRUE(order_events(*sample, 7, 2.0f, *scratch, *order));
    EXPECT_EQ(std::vector<std::uint8_t>(order->codes.begin(), order->codes.begin() + order->count),
              reference_codes(*sample, 7, 2.0f, *set));
    const StatisticArray rho{0.0f, 0.0f, 1.0f};
    const StatisticArray tau{0.0f, 0.0f, 0.5f};
    LogrankResult reference;
    LogrankResult fast;
    weighted_logrank_statistics(*set, 2, rho, tau, reference);
    ordered_logrank_statistics(*order, make_power_plan(2, rho, tau), fast);
    for (int j = 1; j <= 2; ++j) {
        EXPECT_EQ(bits(fast.z_values[j]), bits(reference.z_values[j]));
        EXPECT_EQ(bits(fast.statistic_variances[j]), bits(reference.statistic_variances[j]));
    }
}

// A time that is not a number, or a group other than 0 and 1, leaves the
// order to the exchange sort itself.
TEST(EventOrder, HandsUnusualSetsBackToTheExchangeSort)
{
    auto sample = std::make_unique<TrialSample>(largest_sample_size);
    for (int i = 1; i <= 3; ++i) {
        sample->entry_times[i] = 0.0f;
        sample->event_times[i] = static_cast<float>(i);
        sample->censoring_times[i] = 9.0f;
        sample->groups[i] = 1.0f;
    }
    auto scratch = std::make_unique<EventOrderScratch>();
    auto order = std::make_unique<EventOrder>();
    prepare_event_order(*sample, 3, *scratch);
    EXPECT_TRUE(order_events(*sample, 3, 5.0f, *scratch, *order));
    EXPECT_FALSE(order_events(*sample, 3, std::numeric_limits<float>::infinity(), *scratch, *order));
    sample->entry_times[2] = std::numeric_limits<float>::quiet_NaN(); // in the set, at time NaN
    prepare_event_order(*sample, 3, *scratch);
    EXPECT_FALSE(order_events(*sample, 3, 5.0f, *scratch, *order));
    sample->entry_times[2] = 0.0f;
    sample->censoring_times[1] = std::numeric_limits<float>::quiet_NaN(); // in the set, censored at 5
    prepare_event_order(*sample, 3, *scratch);
    EXPECT_FALSE(order_events(*sample, 3, 5.0f, *scratch, *order));
    sample->censoring_times[1] = 9.0f;
    sample->groups[3] = 0.5f;
    prepare_event_order(*sample, 3, *scratch);
    EXPECT_FALSE(order_events(*sample, 3, 5.0f, *scratch, *order));
}

// ---------------------------------------------------------------------------
// Statistics from the order, with shared powers.

TEST(OrderedLogrank, MatchesTheStatisticsOfTheSortedSetBitForBit)
{
    const std::vector<std::pair<float, float>> exponents = {
        {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
        {2.0f, 0.0f}, {0.3f, 1.7f}, {1.0f, 0.5f}, {0.0f, 2.5f}, {0.5f, 0.0f},
    };
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> uniform(0.0f, 4.0f);
    std::uniform_int_distribution<int> coin(0, 1);
    auto set = std::make_unique<AnalysisSet>(largest_sample_size);
    auto scratch = std::make_unique<EventOrderScratch>();
    auto order = std::make_unique<EventOrder>();
    auto sample = std::make_unique<TrialSample>(largest_sample_size);
    for (int trial = 0; trial < 40; ++trial) {
        const int n = 20 + 50 * trial;
        for (int i = 1; i <= n; ++i) {
            sample->entry_times[i] = uniform(rng);
            sample->event_times[i] = uniform(rng);
            sample->censoring_times[i] = uniform(rng) + 1.0f;
            sample->groups[i] = static_cast<float>(coin(rng));
        }
        StatisticArray rho{};
        StatisticArray tau{};
        const int L = 1 + trial % 5;
        for (int j = 1; j <= L; ++j) {
            const auto& e = exponents[static_cast<std::size_t>((trial + 3 * j) % exponents.size())];
            rho[j] = e.first;
            tau[j] = e.second;
        }
        build_analysis_set(*sample, n, 4.5f, *set);
        sort_analysis_set(*set);
        LogrankResult reference;
        weighted_logrank_statistics(*set, L, rho, tau, reference);
        prepare_event_order(*sample, n, *scratch);
        ASSERT_TRUE(order_events(*sample, n, 4.5f, *scratch, *order));
        LogrankResult fast;
        ordered_logrank_statistics(*order, make_power_plan(L, rho, tau), fast);
        EXPECT_EQ(fast.event_count, reference.event_count);
        for (int j = 1; j <= L; ++j) {
            EXPECT_EQ(bits(fast.z_values[j]), bits(reference.z_values[j])) << "trial " << trial << " j " << j;
            EXPECT_EQ(bits(fast.statistic_variances[j]), bits(reference.statistic_variances[j]))
                << "trial " << trial << " j " << j;
        }
    }
}

// Statistics that share an exponent share its power; 0 and 1 need none.
TEST(OrderedLogrank, EvaluatesEachDistinctPowerOnce)
{
    const StatisticArray rho{0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f};
    const StatisticArray tau{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f};
    const PowerPlan plan = make_power_plan(5, rho, tau);
    // S^0, (1-S)^0, S^1, S^2, (1-S)^1, (1-S)^2, S^0.5, (1-S)^0.5.
    EXPECT_EQ(plan.count, 8);
    int general = 0;
    for (int p = 0; p < plan.count; ++p)
        general += plan.powers[static_cast<std::size_t>(p)].kind == PowerPlan::Kind::general;
    EXPECT_EQ(general, 4);
}

// ---------------------------------------------------------------------------
// Trial generation with hazards computed once per run.

// Curves with and without intervals that are never chosen, inverted at a
// dense grid of floats in [0, 1] (every 997th float, about a million per
// curve, every binade of the generator's draws) and at 1.
TEST(CurveInverse, GivesTheTimesOfTimeForSurvival)
{
    TrialDesign d = confirmed_default_design();
    d.baseline_intervals = 3; // an interval with a drop below 1.0E-6 is never chosen
    set_values(d.baseline_cutpoints, 0, {0.0f, 2.0f, 3.0f, 8.0f});
    set_values(d.baseline_survival, 0, {1.0f, 0.6f, 0.5999995f, 1.0e-5f});
    const std::vector<SurvivalCurve> curves = {baseline_curve(d), alternative_curve(d), control_censoring_curve(d),
                                               treatment_censoring_curve(d)};
    const std::uint32_t one = bits(1.0f);
    for (const SurvivalCurve& curve : curves) {
        const CurveInverse inverse = make_curve_inverse(curve);
        for (std::uint32_t b = 0; b <= one + 997; b += 997) {
            const float u = std::bit_cast<float>(b > one ? one : b);
            ASSERT_EQ(bits(time_for_survival(inverse, u)), bits(time_for_survival(curve, u))) << u;
        }
    }
}

struct GeneratedTrial {
    std::unique_ptr<TrialSample> sample = std::make_unique<TrialSample>(largest_sample_size);
    SubtractiveGenerator generator;
    int seed = 0;
    CollectedDiagnostics diagnostics;
};

// Three trials in a row from one generator, by both generators; the first
// draw seeds the generator (from a negative seed in one case).
TEST(FastTrialGenerator, DrawsTheSameTrialsAsGenerateTrial)
{
    struct Case {
        const char* name;
        void (*adjust)(TrialDesign&);
    };
    const Case cases[] = {
        {"crossover", [](TrialDesign&) {}},
        {"no_crossover_negative_seed",
         [](TrialDesign& d) {
             d.dropin_points = 0;
             d.dropout_points = 0;
             d.seed = -99;
         }},
        {"hazard_ratios_with_curve_lines",
         [](TrialDesign& d) {
             d.alt_method = 2.0f;
             d.alt_intervals = 2;
             set_values(d.alt_cutpoints, 1, {9.0f, 12.0f});
             set_values(d.hazard_ratios, 1, {0.01f, 0.5f});
         }},
        {"crossing_at_every_point",
         [](TrialDesign& d) {
             set_values(d.dropout_rates, 1, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
         }},
        {"one_to_three_in_pieces",
         [](TrialDesign& d) {
             d.allocation_treatment = 1.0f;
             d.allocation_control = 3.0f;
             d.accrual_pieces = 3;
             set_values(d.accrual_lengths, 1, {0.25f, 1.0f, 2.0f});
             set_values(d.accrual_rates, 1, {40.0f, 100.0f, 300.0f});
         }},
    };
    for (const Case& c : cases) {
        TrialDesign d = confirmed_default_design();
        c.adjust(d);
        const TrialModel model(d);
        const FastTrialModel fast(model);
        GeneratedTrial reference;
        GeneratedTrial quick;
        reference.seed = quick.seed = d.seed;
        for (const int n : {301, 1, 7000}) {
            generate_trial(n, *reference.sample, reference.seed, reference.generator, model, reference.diagnostics);
            generate_trial_fast(n, *quick.sample, quick.seed, quick.generator, fast, quick.diagnostics);
            for (int i = 1; i <= n; ++i) {
                ASSERT_EQ(bits(quick.sample->entry_times[i]), bits(reference.sample->entry_times[i])) << c.name << i;
                ASSERT_EQ(bits(quick.sample->event_times[i]), bits(reference.sample->event_times[i])) << c.name << i;
                ASSERT_EQ(bits(quick.sample->censoring_times[i]), bits(reference.sample->censoring_times[i]))
                    << c.name << i;
                ASSERT_EQ(bits(quick.sample->groups[i]), bits(reference.sample->groups[i])) << c.name << i;
            }
            EXPECT_EQ(quick.seed, reference.seed) << c.name;
            EXPECT_EQ(quick.generator.next, reference.generator.next) << c.name;
            EXPECT_EQ(quick.generator.next_prime, reference.generator.next_prime) << c.name;
            for (std::size_t k = 0; k < reference.generator.table.size(); ++k)
                ASSERT_EQ(bits(quick.generator.table[k]), bits(reference.generator.table[k])) << c.name;
        }
        if (d.alt_method > 1.5f) {
            EXPECT_FALSE(reference.diagnostics.lines.empty());
        }
        ASSERT_EQ(quick.diagnostics.lines.size(), reference.diagnostics.lines.size()) << c.name;
        for (std::size_t k = 0; k < reference.diagnostics.lines.size(); ++k)
            EXPECT_EQ(quick.diagnostics.lines[k].text, reference.diagnostics.lines[k].text) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Diagnostics held back per replicate.

TEST(DiagnosticBuffer, PassesDiagnosticsOnInOrderAndForgetsTruncatedOnes)
{
    DiagnosticBuffer buffer;
    buffer.note({DiagnosticKind::tmpp_too_small});
    const std::size_t mark = buffer.count();
    buffer.note({DiagnosticKind::v0_too_large, 2});
    buffer.truncate(mark);
    buffer.note({DiagnosticKind::v0_too_large, 1});
    CollectedDiagnostics out;
    buffer.flush_to(out);
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_EQ(out.lines[0].unit, 4);
    EXPECT_EQ(out.lines[0].text, " tmpp too small");
    EXPECT_EQ(out.lines[1].unit, 6);
    EXPECT_EQ(out.lines[1].text, " The           1   th v0 is too large.");
    EXPECT_EQ(buffer.count(), 0u);
}

// ---------------------------------------------------------------------------
// Whole runs: the fast computation on 1, 2 and 4 threads against the
// reference computation, twice in a row per session.

struct RunRecord {
    std::vector<std::string> report; // every stored line, all 300 columns
    int line_count = 0;
    int dropped_lines = 0;
    std::vector<std::pair<int, std::string>> diagnostics;
    std::vector<std::pair<int, int>> progress;
    std::vector<std::uint32_t> storage; // the design's working storage, as bits
    SubtractiveGenerator generator;
    OperatingCharacteristics tally;
};

std::vector<std::uint32_t> working_storage(const TrialDesign& d)
{
    std::vector<std::uint32_t> out{static_cast<std::uint32_t>(d.seed), bits(d.boundary_b)};
    for (const auto* array : {&d.cumulative_error, &d.upper_boundary})
        for (const float v : *array) out.push_back(bits(v));
    for (const auto* array : {&d.variance_min, &d.variance_max})
        for (const float v : *array) out.push_back(bits(v));
    return out;
}

// Two runs of the design in one session (one generator, one report store).
std::vector<RunRecord> two_runs(TrialDesign design, const RunOptions& options)
{
    auto report = blank_report();
    SubtractiveGenerator generator;
    CollectedDiagnostics diagnostics;
    std::vector<std::pair<int, int>> progress;
    RunServices services{
        diagnostics, {}, [&progress](int done, int total) { progress.emplace_back(done, total); }, options};
    std::vector<RunRecord> records;
    for (int run = 0; run < 2; ++run) {
        diagnostics.lines.clear();
        progress.clear();
        const SimulationResults results = run_reported_simulation(design, *report, generator, services);
        RunRecord r;
        r.tally = results.tally;
        for (int i = 1; i <= report_capacity; ++i) r.report.push_back(testing::padded_line(*report, i));
        r.line_count = report->line_count;
        r.dropped_lines = report->dropped_lines;
        for (const auto& line : diagnostics.lines) r.diagnostics.emplace_back(line.unit, line.text);
        r.progress = progress;
        r.storage = working_storage(design);
        r.generator = generator;
        records.push_back(std::move(r));
    }
    return records;
}

void expect_same_run(const RunRecord& fast, const RunRecord& reference, const std::string& what)
{
    EXPECT_EQ(fast.line_count, reference.line_count) << what;
    EXPECT_EQ(fast.dropped_lines, reference.dropped_lines) << what;
    for (std::size_t i = 0; i < reference.report.size(); ++i)
        ASSERT_EQ(fast.report[i], reference.report[i]) << what << ", report line " << i + 1;
    EXPECT_EQ(fast.diagnostics, reference.diagnostics) << what;
    EXPECT_EQ(fast.progress, reference.progress) << what;
    EXPECT_EQ(fast.storage, reference.storage) << what;
    EXPECT_EQ(fast.generator.next, reference.generator.next) << what;
    EXPECT_EQ(fast.generator.next_prime, reference.generator.next_prime) << what;
    EXPECT_EQ(fast.generator.initialised, reference.generator.initialised) << what;
    for (std::size_t i = 0; i < reference.generator.table.size(); ++i)
        ASSERT_EQ(bits(fast.generator.table[i]), bits(reference.generator.table[i])) << what << ", table " << i;
    for (int i = 1; i <= max_statistics; ++i) {
        const StatisticTally& f = fast.tally.statistics[static_cast<std::size_t>(i)];
        const StatisticTally& r = reference.tally.statistics[static_cast<std::size_t>(i)];
        for (int k = 1; k <= max_analyses; ++k)
            EXPECT_TRUE(f.analyses[static_cast<std::size_t>(k)] == r.analyses[static_cast<std::size_t>(k)])
                << what << ", statistic " << i << ", analysis " << k;
        EXPECT_TRUE(f == r) << what << ", statistic " << i;
    }
}

// A scenario (scenarios/scenarios.h) run with a number of replicates.
// Designs beyond what a design file can say take the scenario nearest them
// and change it in code.
struct DesignCase {
    const char* name;
    const char* scenario;
    int replicates;
    int diagnostics_unit = 0; // a unit the case must write diagnostic lines to, 0 if none
    void (*beyond_file)(TrialDesign&) = nullptr;
};

TrialDesign case_design(const DesignCase& c)
{
    TrialDesign d = testing::load_scenario(c.scenario, c.replicates);
    if (c.beyond_file != nullptr) c.beyond_file(d);
    return d;
}

// A design file has at least one crossover point of each kind.
void no_crossover(TrialDesign& d)
{
    d.dropin_points = 0;
    d.dropout_points = 0;
}

// Analyses at numbers of events: counts spread evenly up to `last_share` of
// the subjects, and, when `latest` is above 0, latest times of latest * k.
void events_up_to(TrialDesign& d, float last_share, float latest)
{
    const int n = static_cast<int>(d.accrual_rate * d.accrual_period);
    d.event_driven = 1;
    d.num_event_counts = d.num_analyses;
    for (int k = 1; k <= d.num_analyses; ++k)
        d.analysis_events[k] = std::floor(last_share * static_cast<float>(n * k) / static_cast<float>(d.num_analyses));
    d.latest_times_given = latest > 0.0f ? 1 : 0;
    d.num_latest_times = d.num_analyses;
    for (int k = 1; k <= d.num_analyses; ++k) d.latest_analysis_times[k] = latest * static_cast<float>(k);
    EXPECT_TRUE(event_analyses_fit(d, n)) << "the counts must be simulated, not refused";
}

const DesignCase design_cases[] = {
    {"siegmund_with_crossover", "siegmund_small", 30},
    {"obrien_fleming_K12_L5", "obrien_fleming_twelve_looks_five_statistics", 30},
    {"pocock_one_sided", "pocock_one_sided", 30},
    {"linear_with_futility", "linear", 30, 0,
     [](TrialDesign& d) {
         // The dialogs offer a futility boundary only with boundaries of the user's.
         d.futility_flag = 2.0f;
         set_values(d.futility_boundary, 1, {-1.0f, -0.5f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f});
     }},
    {"error_spending", "error_spending", 30},
    {"haybittle", "haybittle_three_statistics", 30},
    {"user_boundaries_with_futility", "user_boundaries_with_futility", 30, 0,
     [](TrialDesign& d) { d.num_sides = 2; }}, // a futility boundary makes the dialogs' test one-sided
    {"hazard_ratio_alternative_with_curve_lines", "hazard_ratio_alternative_with_curve_lines", 10,
     diagnostics_unit_curves, no_crossover},
    {"single_analysis", "single_analysis", 30},
    {"fewer_replicates_than_threads", "siegmund_small", 3},
    {"no_replicates", "siegmund_small", 0},
    {"negative_seed_too_little_information", "negative_seed_too_little_information", 30, diagnostics_unit_boundaries},
    {"first_analysis_before_any_entry", "first_analyses_before_any_entry", 60},
    {"two_to_one_ramp_up", "two_to_one_ramp_up", 30},
    {"event_looks_from_a_design_file", "event_looks", 30},
    {"event_driven_obrien_fleming_K12_L5", "obrien_fleming_twelve_looks_five_statistics", 30, 0,
     [](TrialDesign& d) { events_up_to(d, 0.6f, 0.0f); }},
    {"event_driven_haybittle", "haybittle_three_statistics", 30, 0,
     [](TrialDesign& d) { events_up_to(d, 0.5f, 0.0f); }},
    {"event_driven_error_spending", "error_spending", 30, 0, [](TrialDesign& d) { events_up_to(d, 0.5f, 0.0f); }},
    // Counts up to every subject: most replicates never reach the last ones
    // and look at their latest times, or at their last event.
    {"event_driven_latest_times", "siegmund_small", 30, 0, [](TrialDesign& d) { events_up_to(d, 1.0f, 1.5f); }},
    {"event_driven_counts_not_reached", "siegmund_small", 30, 0, [](TrialDesign& d) { events_up_to(d, 1.0f, 0.0f); }},
    // 20000 subjects: subject numbers beyond 16 bits in no case, but sets
    // and radix sorts of the large trials, and many ties of mixed groups.
    {"twenty_thousand_subjects_K12_L5", "obrien_fleming_twelve_looks_five_statistics", 5, 0,
     [](TrialDesign& d) {
         d.accrual_period = 2.0f;
         d.accrual_rate = 10000.0f;
     }},
    {"twenty_thousand_subjects_event_driven", "obrien_fleming_twelve_looks_five_statistics", 5, 0,
     [](TrialDesign& d) {
         d.accrual_period = 2.0f;
         d.accrual_rate = 10000.0f;
         events_up_to(d, 0.5f, 0.0f);
     }},
    {"ties_of_late_analyses", "siegmund_small", 30, 0,
     [](TrialDesign& d) {
         // Analyses thousands of years after entry (a design file's analyses
         // end by 1000 years): times on study of subjects still at risk
         // collapse onto equal floats.
         set_values(d.baseline_survival, 0, {1.0f, 0.9999f, 0.9998f});
         set_values(d.alt_survival, 0, {1.0f, 0.99999f, 0.99995f, 0.9999f});
         set_values(d.cens_control_survival, 0, {1.0f, 0.99999f, 0.99998f});
         set_values(d.cens_treat_survival, 0, {1.0f, 0.99999f, 0.99998f});
         d.accrual_rate = 100.0f;
         d.num_analyses = 3;
         set_values(d.analysis_times, 1, {2000.0f, 4000.0f, 8000.0f});
         no_crossover(d);
     }},
};

class FastPathRuns : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(FastPathRuns, GiveTheReferenceReportAndWorkingStorage)
{
    const DesignCase& c = design_cases[std::get<0>(GetParam())];
    const int threads = std::get<1>(GetParam());
    const TrialDesign design = case_design(c);
    const std::vector<RunRecord> reference = two_runs(design, RunOptions{true, 1});
    const std::vector<RunRecord> fast = two_runs(design, RunOptions{false, threads});
    if (c.diagnostics_unit != 0) {
        const auto& lines = reference[0].diagnostics;
        EXPECT_TRUE(
            std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.first == c.diagnostics_unit; }))
            << c.name << " writes no line to unit " << c.diagnostics_unit;
    }
    for (std::size_t run = 0; run < reference.size(); ++run)
        expect_same_run(fast[run], reference[run],
                        std::string(c.name) + ", run " + std::to_string(run + 1) + ", threads " +
                            std::to_string(threads));
}

INSTANTIATE_TEST_SUITE_P(Designs, FastPathRuns,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(design_cases))),
                                            ::testing::Values(1, 2, 4)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& param_info) {
                             return std::string(design_cases[std::get<0>(param_info.param)].name) + "_threads_" +
                                    std::to_string(std::get<1>(param_info.param));
                         });

} // namespace
} // namespace trialsim
