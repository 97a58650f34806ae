#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/boundary_update.h"
#include "boundaries/reference_normal.h"
#include "design/trial_design.h"
#include "design/null_variance_scale.h"
#include "engine/accrual_schedule.h"
#include "engine/asymptotic_variance.h"
#include "engine/null_variance_integral.h"
#include "engine/run_observer.h"
#include "engine/run_services.h"
#include "engine/trial_generator.h"
#include "engine/trial_sample.h"
#include "numerics/subtractive_generator.h"
#include "report/diagnostics.h"
#include "report/free_format.h"
#include "report/report_test_support.h"
#include "report/refusal_lines.h"
#include "report/reported_run.h"
#include "report/simulation_report.h"
#include "scenarios/scenarios.h"

namespace trialsim {
namespace {

using testing::blank_report;
using testing::confirmed_default_design;
using testing::set_values;
using testing::written_lines;

using Lines = std::vector<std::string>;

// One simulation session: the report store, the generator and the services
// live as long as the object, as they do for the life of the program.
class Session {
public:
    Lines run(TrialDesign& design)
    {
        results = run_reported_simulation(design, *report, generator, services);
        return written_lines(*report);
    }

    SimulationResults results;
    std::unique_ptr<SimulationReport> report = blank_report();
    SubtractiveGenerator generator;
    CollectedDiagnostics diagnostics;
    std::vector<std::pair<int, int>> beeps;
    std::vector<std::pair<int, int>> progress;
    RunServices services{diagnostics, [this](int hz, int ms) { beeps.emplace_back(hz, ms); },
                         [this](int done, int total) { progress.emplace_back(done, total); }};
};

// The default design cut down to 30 subjects and a few replicates.
TrialDesign small_design()
{
    TrialDesign d = confirmed_default_design();
    d.accrual_rate = 10.0f;
    d.num_simulations = 5;
    return d;
}

void set_statistics(TrialDesign& d, std::initializer_list<float> rho, std::initializer_list<float> tau)
{
    d.num_statistics = static_cast<int>(rho.size());
    set_values(d.rho, 1, rho);
    set_values(d.tau, 1, tau);
}

void set_times(TrialDesign& d, std::initializer_list<float> times)
{
    d.num_analyses = static_cast<int>(times.size());
    set_values(d.analysis_times, 1, times);
}

int index_of(const Lines& lines, const std::string& text, int from = 0)
{
    const auto it = std::find(lines.begin() + from, lines.end(), text);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

int last_index_of(const Lines& lines, const std::string& text)
{
    const auto it = std::find(lines.rbegin(), lines.rend(), text);
    return it == lines.rend() ? -1 : static_cast<int>(lines.rend() - it) - 1;
}

// Lines strictly between two indices.
Lines between(const Lines& lines, int after, int before)
{
    if (after < 0 || before <= after) return {};
    return Lines(lines.begin() + after + 1, lines.begin() + before);
}

long count_of(const Lines& lines, const std::string& text) { return std::count(lines.begin(), lines.end(), text); }

bool starts_with(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

// The results section: from R1 to the end.
Lines results_of(const Lines& lines)
{
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return starts_with(l, "The number of simulations ="); });
    return Lines(it, lines.end());
}

// The last point pair of the default design's drop-out table: the echo of a
// design without the Siegmund use function ends with it.
const std::string last_echo_line = "  (   4.000   0.100)";
const std::string b_too_small = "b is too small.  I will increase b by 0.1";

// --- Stopping-time sums ---------------------------------------------------

struct AverageCase {
    const char* name;
    float b1, b2; // user boundaries of the two analyses
    const char* power;
    const char* average;
};

// Ten subjects, five per group, all entered by 0.5, so both analysis sets
// (at 1 and 1.5) are never empty. Each event adds u^2 / v = e / (g - e) or
// (g - e) / e, at most 5, to the bound Z^2 <= sum u^2 / v (Cauchy-Schwarz),
// so |Z| < sqrt(50) < 50: a boundary of 50 is never reached and one of -50
// always is, and each case is certain in every replicate.
const AverageCase average_cases[] = {
    {"always stops at the second analysis", 50.0f, -50.0f, "1.0000", " 1.500"},
    {"always stops at the first analysis", -50.0f, 50.0f, "1.0000", " 1.000"},
    {"never crosses: the final time counts", 50.0f, 50.0f, "0.0000", " 1.500"},
};

TEST(SimulationRun, AverageStoppingTimes)
{
    for (const AverageCase& c : average_cases) {
        SCOPED_TRACE(c.name);
        TrialDesign d = small_design();
        set_times(d, {1.0f, 1.5f});
        d.accrual_period = 0.5f;
        d.accrual_rate = 20.0f;
        d.num_sides = 1;
        set_statistics(d, {0.0f}, {0.0f});
        d.boundary_method = method_user;
        set_values(d.upper_boundary, 1, {c.b1, c.b2});
        d.num_simulations = 8;
        Session session;
        const Lines lines = session.run(d);
        ASSERT_GE(index_of(lines, "The total number of subjects simulated =   10"), 0);
        EXPECT_EQ(count_of(lines, "The average stopping time = " + std::string(c.average)), 1);
        const std::string power_line = "rho = 0.0   tau = 0.0    power =" + std::string(c.power) + "   s. d. = 0.00000";
        EXPECT_EQ(count_of(lines, power_line), 1);
    }
}

// --- Sample size ------------------------------------------------------------

struct SampleSizeCase {
    float rate;
    float period;
    int subjects; // -1: refused
};

const SampleSizeCase sample_size_cases[] = {
    {100001.0f, 1.0f, -1},     {1.0e10f, 1.0f, -1}, // no integer conversion of a product this large
    {7000.0f, 1.0f, 7000},     {100000.0f, 1.0f, 100000},
    {50000.45f, 2.0f, 100000}, // 100000.9 subjects are truncated to 100000
};

TEST(SimulationRun, SampleSizeAboveTheCapacityIsRefusedBeforeAnyTrial)
{
    for (const SampleSizeCase& c : sample_size_cases) {
        SCOPED_TRACE(c.rate);
        TrialDesign d = small_design();
        set_times(d, {5.0f});
        d.num_simulations = 1;
        d.accrual_rate = c.rate;
        d.accrual_period = c.period;
        Session session;
        const Lines lines = session.run(d);
        if (c.subjects < 0) {
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[lines.size() - 2],
                      " The design accrues more than 100000 subjects (accrual period times accrual rate);");
            EXPECT_EQ(lines.back(), " it is not simulated.");
            EXPECT_FALSE(session.results.simulated);
            ASSERT_EQ(session.results.refused, RunRefusal{RefusalKind::too_many_subjects});
            EXPECT_EQ(refusal_text(*session.results.refused),
                      "The design accrues more than 100000 subjects (accrual period times accrual rate); "
                      "it is not simulated.");
            EXPECT_TRUE(results_of(lines).empty());
            EXPECT_TRUE(session.beeps.empty());
            EXPECT_EQ(d.variance_min[1], 0.0f) << "no boundary preparation";
            // The generator was seeded and drew its one discarded number, no more.
            SubtractiveGenerator seeded;
            int seed = 666;
            uniform_random(seeded, seed);
            EXPECT_TRUE(session.generator == seeded);
        } else {
            char count_line[64];
            std::snprintf(count_line, sizeof count_line, "The total number of subjects simulated =%5d", c.subjects);
            EXPECT_EQ(count_of(lines, count_line), 1);
            EXPECT_FALSE(results_of(lines).empty());
            EXPECT_TRUE(session.results.simulated);
            EXPECT_FALSE(session.results.refused);
        }
    }
}

// --- Crossover that cannot be simulated -------------------------------------

struct CrossoverCase {
    const char* name;
    std::vector<float> dropin_times;
    std::vector<float> dropin_rates;
    bool refused;
};

// Control events follow a slow curve (S(8) = 0.9, so control subjects are
// still event-free long after 8 years); treatment events a fast one
// (S(1) = 0.01, hazard ln 100 per year). A control subject who drops in at
// time p needs a treatment time beyond p, drawn again and again until one
// comes: the share of such draws is S_trt(p) = 0.01 exp(-4.605 (p - 1)),
// 1.0E-4 at 2, 1.0E-8 at 4, and none beyond 6, the longest time the
// inversion gives (at u = 0, where its 1.0E-10 guard caps ln u at -23.03).
// The dialogs accept all of these but the negative rate. Without the check
// the refused cases run forever, or (one draw in 10^8, a draw of exactly 0)
// as good as forever.
const CrossoverCase crossover_cases[] = {
    {"beyond the longest treatment time", {7.0f}, {1.0f}, true},
    {"one treatment time in 10^8 beyond it", {4.0f}, {1.0f}, true},
    {"rate 0 still crosses on a draw of 0", {7.0f}, {0.0f}, true},
    {"the unreachable point comes first", {7.0f, 1.0f}, {0.5f, 1.0f}, true},
    {"one treatment time in 10^4 beyond it", {2.0f}, {1.0f}, false},
    {"a negative rate never crosses", {7.0f}, {-0.1f}, false},
    {"everyone crosses at an earlier point", {1.0f, 7.0f}, {1.0f, 0.5f}, false},
};

TrialDesign crossover_design(const CrossoverCase& c)
{
    TrialDesign d = small_design();
    d.num_simulations = 2;
    d.baseline_intervals = 1;
    set_values(d.baseline_cutpoints, 0, {0.0f, 8.0f});
    set_values(d.baseline_survival, 0, {1.0f, 0.9f});
    d.alt_intervals = 1;
    set_values(d.alt_cutpoints, 1, {1.0f});
    set_values(d.alt_survival, 0, {1.0f, 0.01f});
    d.dropin_points = static_cast<int>(c.dropin_times.size());
    for (std::size_t m = 0; m < c.dropin_times.size(); ++m) {
        d.dropin_times[m + 1] = c.dropin_times[m];
        d.dropin_rates[m + 1] = c.dropin_rates[m];
    }
    d.dropout_points = 1;
    d.dropout_times[1] = 0.0f;
    d.dropout_rates[1] = 0.0f;
    return d;
}

TEST(SimulationRun, CrossoverWithAlmostNoEventTimeBeyondItIsRefused)
{
    for (const CrossoverCase& c : crossover_cases) {
        SCOPED_TRACE(c.name);
        TrialDesign d = crossover_design(c);
        Session session;
        const Lines lines = session.run(d);
        if (c.refused) {
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[lines.size() - 2], free_line({"Subjects who drop in at", c.dropin_times[0],
                                                          "need a treatment event time after it,"}));
            EXPECT_EQ(lines.back(), " which fewer than one draw in a million gives; the design is not simulated.");
            EXPECT_FALSE(session.results.simulated);
            ASSERT_EQ(session.results.refused, (RunRefusal{RefusalKind::unending_drop_in, c.dropin_times[0]}));
            const std::string point = c.dropin_times[0] == 7.0f ? "7.000000" : "4.000000";
            EXPECT_EQ(refusal_text(*session.results.refused),
                      "Subjects who drop in at " + point +
                          " need a treatment event time after it, which fewer than one "
                          "draw in a million gives; the design is not simulated.");
            EXPECT_TRUE(results_of(lines).empty());
            EXPECT_TRUE(session.beeps.empty());
        } else {
            EXPECT_EQ(results_of(lines).size(), 12u);
            EXPECT_TRUE(session.results.simulated);
        }
    }
}

// The same with the roles swapped: fast control events, slow treatment
// events, and treatment subjects dropping out to the control group at 7.
TEST(SimulationRun, DropOutWithNoControlTimeBeyondItIsRefused)
{
    TrialDesign d = small_design();
    d.baseline_intervals = 1;
    set_values(d.baseline_cutpoints, 0, {0.0f, 1.0f});
    set_values(d.baseline_survival, 0, {1.0f, 0.01f});
    d.alt_intervals = 1;
    set_values(d.alt_cutpoints, 1, {8.0f});
    set_values(d.alt_survival, 0, {1.0f, 0.9f});
    d.dropin_points = 1;
    d.dropin_times[1] = 0.0f;
    d.dropin_rates[1] = 0.0f;
    d.dropout_points = 1;
    d.dropout_times[1] = 7.0f;
    d.dropout_rates[1] = 0.2f;
    Session session;
    const Lines lines = session.run(d);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              free_line({"Subjects who drop out at", 7.0f, "need a control event time after it,"}));
    EXPECT_TRUE(results_of(lines).empty());
    ASSERT_EQ(session.results.refused, (RunRefusal{RefusalKind::unending_drop_out, 7.0f}));
    EXPECT_EQ(refusal_text(*session.results.refused),
              "Subjects who drop out at 7.000000 need a control event time after it, which "
              "fewer than one draw in a million gives; the design is not simulated.");
}

// --- Facts, without a report --------------------------------------------------

// What the engine's run tells, as it tells it.
struct RecordedRun final : RunObserver {
    void message(const RunMessage& message) override { messages.push_back(message); }
    void statistic_prepared(const PreparedStatistic& statistic) override { prepared.push_back(statistic); }
    void simulating(int subjects) override { sample_size = subjects; }
    std::vector<RunMessage> messages;
    std::vector<PreparedStatistic> prepared;
    int sample_size = -1;
};

struct NotedDiagnostics final : DiagnosticSink {
    void note(const Diagnostic& diagnostic) override { noted.push_back(diagnostic); }
    std::vector<Diagnostic> noted;
};

// Statistic 2 never has the information its minimum asks for: every
// replicate that evaluates the final analysis notes it, by the statistic's
// number, in replicate order whatever the threads; the report's words for it
// are the line the batch tool writes.
TEST(SimulationRun, TooLittleInformationAtTheEndIsNotedForItsStatistic)
{
    std::vector<Diagnostic> reference_noted;
    for (const RunOptions options : {RunOptions{true, 1}, RunOptions{false, 2}}) {
        SCOPED_TRACE(options.threads);
        TrialDesign d = small_design();
        set_statistics(d, {0.0f, 1.0f}, {0.0f, 0.0f});
        d.variance_min[2] = 1.0e6f;
        d.num_simulations = 6;
        SubtractiveGenerator generator;
        NotedDiagnostics diagnostics;
        RecordedRun recorded;
        RunServices services{diagnostics, {}, {}, options};
        const SimulationResults results = run_simulation(d, recorded, generator, services);

        ASSERT_TRUE(results.simulated);
        const int evaluated = results.tally.statistics[2].analyses[static_cast<std::size_t>(d.num_analyses)].evaluated;
        ASSERT_GT(evaluated, 0);
        EXPECT_EQ(diagnostics.noted,
                  std::vector<Diagnostic>(static_cast<std::size_t>(evaluated), {DiagnosticKind::v0_too_large, 2}));
        EXPECT_EQ(diagnostic_line(diagnostics.noted[0]), " The           2   th v0 is too large.");
        EXPECT_EQ(recorded.sample_size, 30);
        ASSERT_EQ(recorded.prepared.size(), 2u);
        EXPECT_EQ(recorded.prepared[1].statistic, 2);
        EXPECT_EQ(recorded.prepared[1].variance_min, 1.0e6f);
        EXPECT_FALSE(recorded.prepared[1].haybittle_boundary);
        if (options.reference)
            reference_noted = diagnostics.noted;
        else
            EXPECT_EQ(diagnostics.noted, reference_noted);
    }
}

// --- Working storage that outlives a run ------------------------------------

TEST(SimulationRun, NegativeSeedIsEchoedThenContinuedFromOne)
{
    TrialDesign d = small_design();
    d.seed = -123457;
    d.num_simulations = 10;
    Session session;
    const Lines first = session.run(d);
    EXPECT_EQ(first[0], "The seed =    -123457");
    EXPECT_EQ(d.seed, 1);
    const Lines second = session.run(d);
    EXPECT_EQ(second[0], "The seed =          1");
    EXPECT_EQ(d.seed, 1);
    EXPECT_NE(results_of(first), results_of(second)) << "the second run must continue the random stream";
}

// A negative seed restarts the stream whatever the generator drew before, so
// the first run of such a design does not depend on earlier runs.
TEST(SimulationRun, NegativeSeedReseedsAGeneratorThatWasAlreadyUsed)
{
    TrialDesign fresh_design = small_design();
    fresh_design.seed = -123457;
    TrialDesign used_design = fresh_design;
    Session fresh;
    Session used;
    int other_seed = 99;
    for (int k = 0; k < 50; ++k) uniform_random(used.generator, other_seed);
    EXPECT_EQ(fresh.run(fresh_design), used.run(used_design));
}

// Starting from b = 1 with two analyses, the first look alone spends
// 2 (1 - Phi(b)); the search for the final boundary fails while that exceeds
// alpha, so b must climb past 1.96 (normal tables): ten raises, to 2.0.
TEST(SimulationRun, HaybittleRaisesBOncePerFailedSearchAndKeepsTheRaisedB)
{
    TrialDesign d = small_design();
    set_times(d, {2.0f, 4.0f});
    d.boundary_method = method_haybittle;
    d.boundary_b = 1.0f;
    d.num_simulations = 2;

    int expected_raises = 0;
    float expected_b = 1.0f;
    while (2.0 * reference::upper_tail(expected_b) > d.type1_error) {
        ++expected_raises;
        expected_b = expected_b + 0.1f;
    }
    ASSERT_EQ(expected_raises, 10);
    // Far from alpha on both sides, so the search's quadrature cannot tip a case.
    ASSERT_GT(2.0 * reference::upper_tail(expected_b - 0.1f), 1.1 * d.type1_error);
    ASSERT_LT(2.0 * reference::upper_tail(expected_b), 0.95 * d.type1_error);

    Session session;
    const Lines first = session.run(d);
    const int echo_end = index_of(first, last_echo_line, 30);
    const int heading = index_of(first, "The c based on the asymptotic null distribution:");
    const Lines messages = between(first, echo_end, heading);
    EXPECT_EQ(messages, Lines(static_cast<std::size_t>(expected_raises), b_too_small));
    EXPECT_EQ(count_of(first, b_too_small), expected_raises) << "the second statistic starts from the raised b";
    EXPECT_EQ(d.boundary_b, expected_b);
    EXPECT_EQ(d.cumulative_error[2], d.type1_error);

    const Lines second = session.run(d);
    EXPECT_EQ(count_of(second, b_too_small), 0);
    EXPECT_EQ(d.boundary_b, expected_b);
    for (const char* c_line : {"  for the   1th stat is ", "  for the   2th stat is "}) {
        const auto pick = [&](const Lines& lines) {
            return *std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return starts_with(l, c_line); });
        };
        EXPECT_EQ(pick(first), pick(second));
    }
}

// The dialogs turn a type I error at or below 1.0E-6 into 0.05, so a search
// that fails for every b needs a design they would refuse: a negative alpha.
// The run still ends, with one line that says why b stopped rising.
TEST(SimulationRun, HaybittleSearchThatCanNeverSucceedEndsWithOneLine)
{
    TrialDesign d = small_design();
    set_times(d, {1.0f, 2.0f, 3.0f});
    d.boundary_method = method_haybittle;
    d.boundary_b = 9.5f;
    d.type1_error = -0.1f;
    d.num_simulations = 1;
    set_statistics(d, {0.0f}, {0.0f});
    Session session;
    const Lines lines = session.run(d);
    const Lines messages = between(lines, index_of(lines, last_echo_line, 30),
                                   index_of(lines, "The c based on the asymptotic null distribution:"));
    ASSERT_GE(messages.size(), 5u);
    EXPECT_TRUE(
        std::all_of(messages.begin(), messages.end() - 1, [](const std::string& l) { return l == b_too_small; }));
    EXPECT_EQ(messages.back(),
              " b is not raised beyond   10.00000    : the last analysis cannot spend the type I error.");
    EXPECT_LE(d.boundary_b, 10.0f);
    EXPECT_GT(d.boundary_b + 0.1f, 10.0f);
    EXPECT_FALSE(results_of(lines).empty());
}

// --- Siegmund check -----------------------------------------------------------

// The approximate error of the repeated significance test with constant
// boundary b from information ratio exp(M): (b - 1/b) phi(b) M + 4 phi(b) / b.
double siegmund_error(double b, double M)
{
    return (b - 1.0 / b) * reference::density(b) * M + 4.0 * reference::density(b) / b;
}

struct SiegmundCase {
    float b;
    float alpha;
};

// b below 0.001 is reset to 3 first; 0.001 itself is not.
const SiegmundCase siegmund_cases[] = {
    {0.0f, 0.01f}, {-2.0f, 0.01f}, {0.0009f, 0.05f}, {0.001f, 0.05f}, {3.0f, 0.05f}, {3.0f, 0.01f},
};

TEST(SimulationRun, SiegmundCheckResetsAndRaisesB)
{
    for (const SiegmundCase& c : siegmund_cases) {
        SCOPED_TRACE(::testing::Message() << "b " << c.b << " alpha " << c.alpha);
        TrialDesign d = small_design();
        d.boundary_b = c.b;
        d.type1_error = c.alpha;
        d.num_simulations = 1;
        // Both statistics span a variance ratio of 10: M = ln 10.
        set_values(d.variance_min, 1, {1.0f, 1.0f});
        set_values(d.variance_max, 1, {10.0f, 10.0f});
        const double M = std::log(static_cast<double>(10.0f / 1.0f));

        Lines expected;
        float b = c.b;
        if (b < 0.001f) {
            b = 3.0f;
            expected.push_back("  b is set to 3.");
        }
        while (siegmund_error(b, M) > c.alpha) {
            ASSERT_GT(siegmund_error(b, M), 1.01 * c.alpha) << "case too close to alpha at b " << b;
            expected.push_back("  The present b is too small.");
            expected.push_back("  I will increase b by 0.1.");
            b = b + 0.1f;
        }
        ASSERT_LT(siegmund_error(b, M), 0.99 * c.alpha) << "case too close to alpha at b " << b;

        Session session;
        const Lines lines = session.run(d);
        const int last_range = last_index_of(lines, "   1.00    10.00");
        const int count_line = index_of(lines, "The total number of subjects simulated =   30");
        EXPECT_EQ(between(lines, last_range, count_line), expected);
        EXPECT_EQ(d.boundary_b, b);
    }
}

TEST(SimulationRun, SiegmundCheckOnlyForTheSiegmundUseFunction)
{
    TrialDesign d = small_design();
    d.use_function = 3;
    d.boundary_b = 0.0f;
    d.num_simulations = 1;
    Session session;
    const Lines lines = session.run(d);
    EXPECT_EQ(count_of(lines, "  b is set to 3."), 0);
    EXPECT_EQ(d.boundary_b, 0.0f);
}

// With tau = 20 the weight (1 - S)^40 underflows to 0 at the first analysis
// (0.1 years), so V(1) = 0, the smallest variance defaults to 0 and
// ln(variance_max / 0) is infinite: no b can pass the check, and raising b
// until the density underflows would leave 0 * infinity, a NaN that never
// passes either. The check ends at once with one line.
TEST(SimulationRun, SiegmundCheckWithAnInfiniteVarianceRangeEndsWithOneLine)
{
    TrialDesign d = small_design();
    set_times(d, {0.1f, 2.0f, 4.0f});
    set_statistics(d, {0.0f}, {20.0f});
    d.num_simulations = 2;
    Session session;
    const Lines lines = session.run(d);
    ASSERT_EQ(d.variance_min[1], 0.0f);
    ASSERT_GT(d.variance_max[1], 0.0f);
    const int range = index_of(lines, " The smallest variance needed and the maximum allowablevariance are:");
    const int count_line = index_of(lines, "The total number of subjects simulated =   30");
    ASSERT_GE(range, 0);
    EXPECT_EQ(between(lines, range + 1, count_line),
              Lines{" The variance range is not finite, so no b meets the type I error; b stays   3.000000"});
    EXPECT_EQ(d.boundary_b, 3.0f);
    EXPECT_FALSE(results_of(lines).empty());
}

// --- Variance defaults ----------------------------------------------------------

std::string f7_2_pair(float a, float b)
{
    char text[32];
    std::snprintf(text, sizeof text, "%7.2f  %7.2f", static_cast<double>(a), static_cast<double>(b));
    return text;
}

// Four logrank statistics share one set of null variances V; only their
// entered smallest and largest variances differ.
TEST(SimulationRun, VarianceDefaultsReplaceValuesAtOrBelowOneE8)
{
    TrialDesign d = small_design();
    set_times(d, {1.5f, 3.0f, 4.5f});
    set_statistics(d, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
    const StatisticArray entered_min = {0.0f, 0.0f, 1.0e-8f, 2.0e-8f, 0.7f, 0.0f};
    const StatisticArray entered_max = {0.0f, 0.0f, 1.0e-8f, 2.0e-8f, 9.0f, 0.0f};
    d.variance_min = entered_min;
    d.variance_max = entered_max;
    d.num_simulations = 1;

    AnalysisArray v{};
    {
        const TrialModel model(d);
        curve_null_variances(accrual_schedule(d), 0.0f, 0.0f, d.num_analyses, d.analysis_times, v,
                             VarianceCurves{model.baseline, model.treatment_censoring, model.control_censoring});
    }
    ASSERT_GT(v[1], 1.0e-8f);

    Session session;
    const Lines lines = session.run(d);
    const int heading = index_of(lines, " The smallest variance needed and the maximum allowablevariance are:");
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const float expected_min = entered_min[i] <= 1.0e-8f ? 0.5f * v[1] : entered_min[i];
        const float expected_max = entered_max[i] <= 1.0e-8f ? v[3] : entered_max[i];
        EXPECT_EQ(d.variance_min[i], expected_min);
        EXPECT_EQ(d.variance_max[i], expected_max);
        // Heading, null variances, range heading, range: four lines apart.
        ASSERT_LT(static_cast<std::size_t>(heading + 4 * (i - 1) + 1), lines.size());
        EXPECT_EQ(lines[static_cast<std::size_t>(heading + 4 * (i - 1) + 1)], f7_2_pair(expected_min, expected_max));
    }
}

TEST(SimulationRun, SingleAnalysisWritesNoVarianceRangeButStillFillsTheDefaults)
{
    TrialDesign d = small_design();
    set_times(d, {4.0f});
    d.num_simulations = 1;
    Session session;
    const Lines lines = session.run(d);
    EXPECT_EQ(count_of(lines, " The smallest variance needed and the maximum allowablevariance are:"), 0);
    const int first = index_of(lines, "The variances of the  1st statistic under the null are:");
    ASSERT_GE(first, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(first + 2)], "The variances of the  2nd statistic under the null are:");
    EXPECT_EQ(lines[static_cast<std::size_t>(first + 4)], "The total number of subjects simulated =   30");
    for (int i = 1; i <= 2; ++i) {
        EXPECT_GT(d.variance_max[i], 0.0f);
        EXPECT_EQ(d.variance_min[i], 0.5f * d.variance_max[i]);
    }
}

// --- Report overflow ----------------------------------------------------------

// Four subjects entering over ten years: the analysis at 0.0001 years is
// almost always before the first entry, so nearly every replicate writes the
// "no life enters before" pair. Which replicates do is recounted here from
// the trials themselves, drawn from a generator of our own.
std::vector<int> replicates_without_entry(const TrialDesign& d, float t)
{
    SubtractiveGenerator generator;
    int seed_copy = d.seed;
    uniform_random(generator, seed_copy);
    int seed = d.seed;
    const TrialModel model(d);
    NullDiagnostics quiet;
    auto sample = std::make_unique<TrialSample>(largest_sample_size);
    const int n = static_cast<int>(d.accrual_rate * d.accrual_period);
    std::vector<int> empty;
    for (int r = 1; r <= d.num_simulations; ++r) {
        generate_trial(n, *sample, seed, generator, model, quiet);
        bool anyone = false;
        for (int i = 1; i <= n; ++i) {
            const auto at = static_cast<std::size_t>(i);
            anyone = anyone || std::min(t - sample->entry_times[at], sample->censoring_times[at]) > 0.0f;
        }
        if (!anyone) empty.push_back(r);
    }
    return empty;
}

// The results without the closing lines on observed information (a line per
// statistic whose information at the last analysis is off its null variance,
// then an empty line), which other tests look at.
Lines without_information_lines(Lines results)
{
    const std::string prefix = "The observed information of statistic";
    auto first = std::find_if(results.begin(), results.end(),
                              [&](const std::string& line) { return starts_with(line, prefix); });
    if (first != results.end()) results.erase(first, results.end());
    return results;
}

TEST(SimulationRun, MessagesThatWouldFillTheReportAreCountedAndTheResultsFollow)
{
    TrialDesign d = small_design();
    set_times(d, {0.0001f, 12.0f});
    d.accrual_period = 10.0f;
    d.accrual_rate = 0.4f;
    set_statistics(d, {0.0f}, {0.0f});
    d.use_function = 3;
    d.num_simulations = 250;
    const std::vector<int> empty = replicates_without_entry(d, 0.0001f);
    ASSERT_TRUE(replicates_without_entry(d, 12.0f).empty());
    ASSERT_GT(empty.size(), 230u) << "the design should write a pair in nearly every replicate";

    Session session;
    const Lines lines = session.run(d);
    EXPECT_LE(session.report->line_count, report_capacity);
    EXPECT_EQ(session.report->dropped_lines, 0) << "the store itself never overflowed";

    const int count_line = index_of(lines, "The total number of subjects simulated =    4");
    ASSERT_GE(count_line, 0);
    std::size_t at = static_cast<std::size_t>(count_line) + 1;
    std::size_t pairs = 0;
    while (at < lines.size() && starts_with(lines[at], " no life enters before")) {
        ASSERT_LT(pairs, empty.size());
        EXPECT_EQ(lines[at], free_line({"no life enters before", 0.0001f}));
        EXPECT_EQ(lines[at + 1], free_line({"no. of simulation=", empty[pairs]}));
        at += 2;
        ++pairs;
    }
    ASSERT_GT(pairs, 100u);
    ASSERT_LT(pairs, empty.size()) << "the report did not need to leave any message out";
    const int left_out = 2 * static_cast<int>(empty.size() - pairs);
    ASSERT_LT(at, lines.size());
    EXPECT_EQ(lines[at], free_line({"Further message lines left out, for want of room in the report:", left_out}));

    // The whole results section follows: one statistic, method 2, no futility.
    const Lines results = without_information_lines({lines.begin() + static_cast<long>(at) + 1, lines.end()});
    ASSERT_EQ(results.size(), 8u);
    EXPECT_EQ(results[0], "The number of simulations =      250");
    EXPECT_EQ(results[1], "");
    EXPECT_EQ(results[2], "The results of simulation for method: 2");
    EXPECT_EQ(results[3], "");
    EXPECT_EQ(results[4], "---------Result of the 1st statistic:-----------");
    EXPECT_TRUE(starts_with(results[5], "rho = 0.0   tau = 0.0    power ="));
    EXPECT_TRUE(starts_with(results[6], "The average stopping time = "));
    EXPECT_EQ(results[7], "");
}

// A curve of 20 intervals of half a year with a constant hazard.
void fill_long_curve(int& intervals, IntervalArray& cutpoints, IntervalArray& survival, float hazard)
{
    intervals = max_intervals;
    for (int j = 0; j <= max_intervals; ++j) {
        const auto at = static_cast<std::size_t>(j);
        cutpoints[at] = 0.5f * static_cast<float>(j);
        survival[at] = std::exp(-hazard * cutpoints[at]);
    }
}

// The longest report there can be: every curve and crossover table full
// (140 echo lines), twelve analyses, five statistics, and per statistic the
// most result lines of its method (user boundaries with futility: two
// boundary lines; Haybittle: two lines of the final boundary per statistic
// and b raised many times first). The first analysis comes before any entry
// in nearly every replicate. Every results line must still be there.
TEST(SimulationRun, TheLongestReportStillEndsWithEveryResult)
{
    for (const int method : {method_user, method_haybittle}) {
        SCOPED_TRACE(method);
        TrialDesign d = small_design();
        set_times(d, {0.0001f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f, 17.0f, 18.0f, 19.0f, 20.0f, 21.0f});
        d.accrual_period = 10.0f;
        d.accrual_rate = 0.4f;
        set_statistics(d, {0.0f, 1.0f, 0.0f, 1.0f, 0.5f}, {0.0f, 0.0f, 1.0f, 1.0f, 0.5f});
        d.num_simulations = 250;
        d.boundary_method = method;
        d.boundary_b = 0.1f;
        for (int k = 1; k <= max_analyses; ++k) {
            d.upper_boundary[static_cast<std::size_t>(k)] = 3.0f;
            d.futility_boundary[static_cast<std::size_t>(k)] = -3.0f;
        }
        d.futility_flag = 2.0f;
        fill_long_curve(d.baseline_intervals, d.baseline_cutpoints, d.baseline_survival, 0.1f);
        int alt_intervals = 0;
        IntervalArray alt_cutpoints{};
        fill_long_curve(alt_intervals, alt_cutpoints, d.alt_survival, 0.07f);
        d.alt_intervals = alt_intervals;
        d.alt_cutpoints = alt_cutpoints;
        fill_long_curve(d.cens_control_intervals, d.cens_control_cutpoints, d.cens_control_survival, 0.02f);
        fill_long_curve(d.cens_treat_intervals, d.cens_treat_cutpoints, d.cens_treat_survival, 0.02f);
        d.dropin_points = max_intervals;
        d.dropout_points = max_intervals;
        for (int j = 1; j <= max_intervals; ++j) {
            const auto at = static_cast<std::size_t>(j);
            d.dropin_times[at] = d.dropout_times[at] = 0.1f * static_cast<float>(j);
            d.dropin_rates[at] = d.dropout_rates[at] = 0.01f;
        }

        Session session;
        const Lines lines = session.run(d);
        EXPECT_EQ(index_of(lines, " Censoring survival function for the control group are:"), 8 + 1 + 21 + 1 + 21);
        EXPECT_LE(session.report->line_count, report_capacity);
        EXPECT_EQ(session.report->dropped_lines, 0);
        if (method == method_haybittle) {
            EXPECT_GT(count_of(lines, b_too_small), 10);
        }
        const std::string count_prefix = " Further message lines left out, for want of room in the report:";
        const auto count_line = std::find_if(lines.begin(), lines.end(),
                                             [&](const std::string& l) { return starts_with(l, count_prefix); });
        ASSERT_NE(count_line, lines.end());
        const Lines results = without_information_lines({count_line + 1, lines.end()});
        const std::size_t per_statistic = method == method_user ? 6u : 4u;
        ASSERT_EQ(results.size(), 5u + 5u * per_statistic);
        EXPECT_EQ(results[0], "The number of simulations =      250");
        EXPECT_EQ(results[3], " Stop for futility is specified.");
        EXPECT_EQ(results[5 + 4 * per_statistic], "---------Result of the  5th statistic:-----------");
        EXPECT_TRUE(starts_with(results[results.size() - 2], "The average stopping time = "));
        EXPECT_EQ(results.back(), "");
    }
}

// --- Services, determinism, the whole report --------------------------------------

TEST(SimulationRun, BeepsOnceAfterTheReplicatesAndReportsProgress)
{
    TrialDesign d = small_design();
    d.num_simulations = 4;
    Session session;
    session.run(d);
    EXPECT_EQ(session.beeps, (std::vector<std::pair<int, int>>{{700, 400}}));
    EXPECT_EQ(session.progress, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
}

TEST(SimulationRun, SameDesignAndFreshGeneratorGiveTheSameReport)
{
    TrialDesign first_design = small_design();
    TrialDesign second_design = small_design();
    Session first;
    Session second;
    const Lines a = first.run(first_design);
    const Lines b = second.run(second_design);
    ASSERT_FALSE(results_of(a).empty());
    EXPECT_EQ(a, b);
}

Lines read_golden(const std::string& name)
{
    std::ifstream file(std::string(TRIALSIM_ENGINE_GOLDEN_DIR) + "/" + name);
    Lines lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// The expected reports were taken from this program's own output once their
// layout had been checked line by line against the report formats (echo,
// boundary preparation, subject count, results). They pin regressions of the
// whole run; they are not an independent check of the numbers. Single-precision
// results of exp, log and pow may differ in the last bit on another C
// library, which could move a replicate across a boundary.
//
// With the null variance by average density the report is the earlier
// program's, byte for byte; by default the variances come from the curves as
// simulated, and the variance lines, the Siegmund b's range and the results
// move with them.
TEST(SimulationRun, DefaultDesignReportMatchesTheRecordedReport)
{
    struct Case {
        const char* golden;
        bool average_density;
    };
    for (const Case c :
         {Case{"default_design_report.txt", false}, Case{"default_design_average_density_report.txt", true}}) {
        SCOPED_TRACE(c.golden);
        const Lines expected = read_golden(c.golden);
        ASSERT_GE(expected.size(), 60u) << "golden file missing or damaged";
        // The design as the dialogs leave it, and as the batch tool reads the
        // default_design scenario.
        for (TrialDesign d : {confirmed_default_design(), testing::load_scenario("default_design")}) {
            ASSERT_EQ(d.num_simulations, 100);
            if (c.average_density) {
                d.null_variance_text.assign(average_density_text);
                ASSERT_TRUE(accept_null_variance(average_density_text, d).empty());
            }
            Session session;
            const Lines actual = session.run(d);
            ASSERT_EQ(actual.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
        }
    }
}

// A design of 50000 subjects (tests/scenarios/fifty_thousand_subjects.toml):
// its accrual rate, 25000.00, is wider than the F7.2 of the smaller designs'
// reports and gets the columns it needs; every other line is laid out as
// theirs are.
TEST(SimulationRun, FiftyThousandSubjectsReportMatchesTheRecordedReport)
{
    const Lines expected = read_golden("fifty_thousand_subjects_report.txt");
    ASSERT_GE(expected.size(), 60u) << "golden file missing or damaged";
    TrialDesign d = testing::load_scenario("fifty_thousand_subjects");
    ASSERT_EQ(d.num_simulations, 20);
    Session session;
    const Lines actual = session.run(d);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(count_of(actual, "Accrual period and accrual rate =     2.00 25000.00"), 1);
    EXPECT_EQ(count_of(actual, "The total number of subjects simulated =50000"), 1);
}

} // namespace
} // namespace trialsim
