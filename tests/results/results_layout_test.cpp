/*
 * Checks how summarize_run turns a hand-made SimulationResults into RunResults, and how
 * results_csv and results_json write it. Rates are rejection counts over all replicates, means are
 * the tally's sums over the replicates evaluated, and a value with nothing to divide by is left
 * empty rather than zero. The design's vectors keep an unused slot 0, which the results drop. The
 * JSON tests fix key order, integer types and exact reals. shortest_text and decimal_value supply
 * those reals, and results_format_for picks CSV or JSON from a file name.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "design/default_design.h"
#include "engine/simulation_results.h"
#include "results/program_version.h"
#include "results/real_text.h"
#include "results/results_csv.h"
#include "results/results_json.h"
#include "results/results_saving.h"
#include "results/run_results.h"

namespace trialsim {
namespace {

using Json = nlohmann::ordered_json;

// A run of 8 replicates with two analyses (1.5 and 3.1) and two statistics,
// with futility stops, counted by hand:
// - statistic 1 (rho 0, tau 0): at 1.5 two reject upwards and one stops
//   for futility; at 3.1 one rejects downwards, the four others stop there.
// - statistic 2 (rho 0.1, tau 1): nothing evaluated at 1.5, so that its means
//   there are empty (the writers do not check how the counts hang together),
//   then all 8 stop at 3.1, three rejecting upwards.
SimulationResults hand_counted_run()
{
    SimulationResults results;
    results.simulated = true;
    TrialDesign& d = results.design;
    load_default_design(d);
    d.num_analyses = 2;
    d.analysis_times = {0.0f, 1.5f, 3.1f};
    d.num_statistics = 2;
    d.rho = {0.0f, 0.0f, 0.1f};
    d.tau = {0.0f, 0.0f, 1.0f};
    d.num_simulations = 8;
    d.num_sides = 2;
    // The run's seed comes from this number, while the design block in the JSON keeps the default
    // seed text "666".
    d.seed = -123457;
    d.boundary_method = 4;
    d.futility_flag = 2.0f;
    // Slot 0 is unused, so the run's boundary is {-0.5, 0.0}; the flag value 2 is what makes
    // summarize_run keep it.
    d.futility_boundary = {0.0f, -0.5f, 0.0f};
    results.sample_size = 300;

    StatisticTally& first = results.tally.statistics[1];
    // Fields in order: running, evaluated, upper and lower rejections, futility stops, then the
    // sums of boundary, information, events and subjects over the evaluated replicates. For
    // example, 8 * 2.5 over 8 evaluated gives mean_boundary 2.5.
    first.analyses[1] = {8, 8, 2, 0, 1, 8 * 2.5, 8 * 3.25, 8 * 20, 8 * 150};
    first.analyses[2] = {5, 5, 0, 1, 0, 5 * 2.0, 5 * 10.0, 5 * 60, 5 * 300};
    first.subjects_at_stop = 3 * 150 + 5 * 300;
    first.events_at_stop = 3 * 20 + 5 * 60;
    // Three replicates stop at 1.5 (two rejections and one futility stop) and five at 3.1f. The
    // float is widened so the sum matches the test's expectation bit for bit.
    first.stop_time_sum = 3 * 1.5 + 5 * static_cast<double>(3.1f);
    StatisticTally& second = results.tally.statistics[2];
    // Zero evaluated leaves every mean here empty. cumulative_power is still 0, because its
    // divisor is the replicate count.
    second.analyses[1] = {8, 0, 0, 0, 0, 0, 0, 0, 0};
    // The information sum is only 1.0, so its mean is 1/8 = 0.125, and the ratio to the null
    // variance 0.25 is 0.5.
    second.analyses[2] = {8, 8, 3, 0, 0, 8 * 2.0, 1.0, 8 * 60, 8 * 300};
    second.subjects_at_stop = 8 * 300;
    second.events_at_stop = 8 * 60;
    second.stop_time_sum = 8 * static_cast<double>(3.1f);
    // One null variance per analysis, again with slot 0 unused.
    results.null_variances[1] = {0.0f, 4.0f, 8.0f};
    results.null_variances[2] = {0.0f, 0.5f, 0.25f};
    return results;
}

TEST(RunResults, RatesAndMeansComeFromTheCounts)
{
    const RunResults run = summarize_run(hand_counted_run());
    EXPECT_EQ(run.program_version, program_version());
    EXPECT_EQ(run.seed, -123457);
    EXPECT_EQ(run.num_simulations, 8);
    EXPECT_EQ(run.sample_size, 300);
    EXPECT_EQ(run.num_sides, 2);
    EXPECT_EQ(run.method, 4);
    EXPECT_EQ(run.analysis_times, (std::vector<float>{1.5f, 3.1f}));
    EXPECT_EQ(run.futility_boundary, (std::vector<float>{-0.5f, 0.0f}));
    ASSERT_EQ(run.statistics.size(), 2u);

    const StatisticResults& first = run.statistics[0];
    EXPECT_EQ(first.power, 3.0 / 8);
    // Binomial standard error sqrt(p(1-p)/n) with p = 3/8 and n = 8.
    EXPECT_EQ(first.power_se, std::sqrt(3.0 / 8 * (5.0 / 8) / 8));
    EXPECT_EQ(first.average_stopping_time, (3 * 1.5 + 5 * static_cast<double>(3.1f)) / 8);
    EXPECT_EQ(first.expected_subjects_at_stop, (3 * 150 + 5 * 300) / 8.0);
    EXPECT_EQ(first.expected_events_at_stop, (3 * 20 + 5 * 60) / 8.0);
    ASSERT_EQ(first.analyses.size(), 2u);
    // Cumulative: 2 upper rejections by the first analysis, then 2 + 1 lower by the second, each
    // over all 8 replicates, not over the 5 still running.
    EXPECT_EQ(first.analyses[0].cumulative_power, 2.0 / 8);
    EXPECT_EQ(first.analyses[1].cumulative_power, 3.0 / 8);
    EXPECT_EQ(first.analyses[0].mean_boundary, 2.5);
    EXPECT_EQ(first.analyses[0].mean_information, 3.25);
    EXPECT_EQ(first.analyses[0].mean_events, 20.0);
    EXPECT_EQ(first.analyses[0].mean_subjects, 150.0);
    EXPECT_EQ(first.analyses[0].null_variance, 4.0);
    // The ratio is mean information over null variance: 3.25 / 4 = 0.8125, and at the second
    // analysis 10 / 8 = 1.25.
    EXPECT_EQ(first.analyses[0].information_ratio, 3.25 / 4.0);
    EXPECT_EQ(first.analyses[1].information_ratio, 10.0 / 8.0);
    EXPECT_EQ(run.statistics[1].analyses[0].null_variance, 0.5);
    // The null variance exists, but without a mean information there is nothing to divide.
    EXPECT_FALSE(run.statistics[1].analyses[0].information_ratio) << "no replicate observed it";
    EXPECT_EQ(first.analyses[0].stopped_futility, 1);
    EXPECT_EQ(first.analyses[1].rejected_lower, 1);

    const StatisticResults& second = run.statistics[1];
    EXPECT_EQ(second.rho, 0.1f);
    EXPECT_EQ(second.tau, 1.0f);
    EXPECT_EQ(second.analyses[0].running, 8);
    EXPECT_EQ(second.analyses[0].evaluated, 0);
    EXPECT_FALSE(second.analyses[0].mean_boundary) << "nothing was averaged";
    EXPECT_FALSE(second.analyses[0].mean_subjects);
    EXPECT_EQ(second.analyses[0].cumulative_power, 0.0);
    EXPECT_EQ(second.analyses[1].mean_information, 1.0 / 8);
}

TEST(RunResults, NoSimulationsLeaveEveryRateEmpty)
{
    SimulationResults results = hand_counted_run();
    results.design.num_simulations = 0;
    // With no replicates and an empty tally every divisor is zero, so each rate must come out
    // empty rather than as a division by zero.
    results.tally = {};
    const RunResults run = summarize_run(results);
    for (const StatisticResults& statistic : run.statistics) {
        EXPECT_FALSE(statistic.power);
        EXPECT_FALSE(statistic.power_se);
        EXPECT_FALSE(statistic.average_stopping_time);
        EXPECT_FALSE(statistic.analyses[0].cumulative_power);
    }
}

TEST(RunResults, NoFutilityBoundaryWithoutAFutilityStop)
{
    SimulationResults results = hand_counted_run();
    // A flag of 1 drops the futility boundary altogether, and the JSON writes null for it.
    results.design.futility_flag = 1.0f;
    EXPECT_TRUE(summarize_run(results).futility_boundary.empty());
    EXPECT_TRUE(Json::parse(results_json(summarize_run(results)))["futility_boundary"].is_null());
}

// ---- CSV -------------------------------------------------------------------

TEST(ResultsCsv, OneRowPerStatisticAndAnalysis)
{
    // evaluated has no CSV column. Empty means are empty cells, and reals use the shortest
    // decimals, so 3.1f is written as 3.1 and 0.125 stays whole.
    const std::string expected =
        "statistic,rho,tau,analysis,time,running,rejected_upper,rejected_lower,stopped_futility,cumulative_power,"
        "mean_boundary,mean_information,mean_events,mean_subjects,null_variance,information_ratio\n"
        "1,0,0,1,1.5,8,2,0,1,0.25,2.5,3.25,20,150,4,0.8125\n"
        "1,0,0,2,3.1,5,0,1,0,0.375,2,10,60,300,8,1.25\n"
        "2,0.1,1,1,1.5,8,0,0,0,0,,,,,0.5,\n"
        "2,0.1,1,2,3.1,8,3,0,0,0.375,2,0.125,60,300,0.25,0.5\n";
    EXPECT_EQ(results_csv(summarize_run(hand_counted_run())), expected);
}

// ---- JSON ------------------------------------------------------------------

std::vector<std::string> keys(const Json& object)
{
    std::vector<std::string> names;
    // Json is ordered_json, so items() yields the keys in the order the text had them, and the
    // comparisons below check the writer's order.
    for (const auto& [key, value] : object.items()) names.push_back(key);
    return names;
}

TEST(ResultsJson, KeysInTheDocumentedOrder)
{
    const Json document = Json::parse(results_json(summarize_run(hand_counted_run())));
    EXPECT_EQ(keys(document), (std::vector<std::string>{"format", "version", "program_version", "design", "seed",
                                                        "num_simulations", "sample_size", "num_sides", "method",
                                                        "analysis_times", "futility_boundary", "statistics"}));
    const Json& statistic = document["statistics"][0];
    EXPECT_EQ(keys(statistic),
              (std::vector<std::string>{"rho", "tau", "power", "power_se", "average_stopping_time",
                                        "expected_subjects_at_stop", "expected_events_at_stop", "analyses"}));
    EXPECT_EQ(keys(statistic["analyses"][0]),
              (std::vector<std::string>{"time", "running", "evaluated", "rejected_upper", "rejected_lower",
                                        "stopped_futility", "cumulative_power", "mean_boundary", "mean_information",
                                        "mean_events", "mean_subjects", "null_variance", "information_ratio"}));
    EXPECT_EQ(keys(document["design"]),
              (std::vector<std::string>{"interim_analysis", "test_statistics", "stop_boundaries", "survival_functions",
                                        "censoring_functions", "noncompliance_rates"}));
}

TEST(ResultsJson, IntegersStayIntegersAndRealsReadBackExactly)
{
    const RunResults run = summarize_run(hand_counted_run());
    const std::string text = results_json(run);
    // The document ends with a newline.
    EXPECT_EQ(text.back(), '\n');
    const Json document = Json::parse(text);
    EXPECT_EQ(document["format"], "trialsim-results");
    EXPECT_EQ(document["version"], 1);
    EXPECT_EQ(document["program_version"], std::string(program_version()));
    // These must be JSON integers, not reals such as 8.0.
    for (const char* key : {"version", "seed", "num_simulations", "sample_size", "num_sides", "method"})
        EXPECT_TRUE(document[key].is_number_integer()) << key;
    EXPECT_EQ(document["seed"], -123457);

    // Reals from the design read back as the same single-precision numbers,
    // and are written as the short decimals a user typed.
    EXPECT_EQ(document["analysis_times"][1].get<float>(), 3.1f);
    // The text "3.1" reads as 3.1f in single precision and as exactly 3.1 in double, whereas the
    // widened float would not.
    EXPECT_EQ(document["analysis_times"][1].get<double>(), 3.1);
    EXPECT_EQ(document["statistics"][1]["rho"].get<double>(), 0.1);
    EXPECT_NE(text.find("3.1,"), std::string::npos);
    EXPECT_EQ(document["futility_boundary"], Json::parse("[-0.5, 0.0]"));

    for (std::size_t i = 0; i < run.statistics.size(); ++i) {
        const StatisticResults& statistic = run.statistics[i];
        const Json& object = document["statistics"][i];
        // Exact equality: the computed doubles must survive the trip through text unchanged.
        EXPECT_EQ(object["power"].get<double>(), *statistic.power);
        EXPECT_EQ(object["power_se"].get<double>(), *statistic.power_se);
        EXPECT_EQ(object["average_stopping_time"].get<double>(), *statistic.average_stopping_time);
        EXPECT_EQ(object["expected_events_at_stop"].get<double>(), *statistic.expected_events_at_stop);
        for (std::size_t k = 0; k < statistic.analyses.size(); ++k) {
            const AnalysisResults& analysis = statistic.analyses[k];
            const Json& a = object["analyses"][k];
            for (const char* key : {"running", "evaluated", "rejected_upper", "rejected_lower", "stopped_futility"})
                EXPECT_TRUE(a[key].is_number_integer()) << key;
            EXPECT_EQ(a["rejected_upper"], analysis.rejected_upper);
            EXPECT_EQ(a["cumulative_power"].get<double>(), *analysis.cumulative_power);
            // An empty mean is written as null, not left out and not 0.
            if (analysis.mean_information)
                EXPECT_EQ(a["mean_information"].get<double>(), *analysis.mean_information);
            else
                EXPECT_TRUE(a["mean_information"].is_null());
        }
    }
}

// The design as its design file reads: choices as integers, texts as strings.
TEST(ResultsJson, DesignAsItsDesignFileReads)
{
    const Json document = Json::parse(results_json(summarize_run(hand_counted_run())));
    const Json& design = document["design"];
    // The design block holds the default design's texts, not the numbers this test set. Here the
    // times and method differ from run.analysis_times and run.method 4.
    EXPECT_EQ(design["interim_analysis"]["analysis_times"], "1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5");
    EXPECT_EQ(design["interim_analysis"]["seed"], "666");
    EXPECT_EQ(design["stop_boundaries"]["method"], 2);
    EXPECT_EQ(design["stop_boundaries"]["haybittle_b"], "");
    EXPECT_EQ(design["survival_functions"]["alt_method"], 1);
    EXPECT_EQ(keys(design["stop_boundaries"]),
              (std::vector<std::string>{"method", "use_function", "futility", "error_spending", "siegmund_b",
                                        "haybittle_b", "upper_boundary", "futility_boundary"}));
}

// An entry text cut inside a multi-byte character still gives a document.
TEST(ResultsJson, TextThatIsNotUtf8IsReplacedNotRefused)
{
    SimulationResults results = hand_counted_run();
    // "\xc3" starts a two-byte sequence with no second byte. The writer puts the Unicode
    // replacement character in its place instead of refusing the document.
    results.design.seed_text.assign("6\xc3");
    const Json document = Json::parse(results_json(summarize_run(results)));
    EXPECT_EQ(document["design"]["interim_analysis"]["seed"], "6\xef\xbf\xbd");
}

// ---- Numbers as text ---------------------------------------------------------

TEST(RealText, ShortestDecimals)
{
    EXPECT_EQ(shortest_text(0.1f), "0.1");
    EXPECT_EQ(shortest_text(3.1f), "3.1");
    EXPECT_EQ(shortest_text(2.0f), "2");
    EXPECT_EQ(shortest_text(0.1), "0.1");
    EXPECT_EQ(shortest_text(1.0 / 3), "0.3333333333333333");
    // Small magnitudes switch to exponent form with a two-digit exponent.
    EXPECT_EQ(shortest_text(1e-5), "1e-05");
    EXPECT_EQ(decimal_value(0.1f), 0.1);
    // The float nearest 0.1, widened, is not the double 0.1; decimal_value gives the double of the
    // float's shortest decimal instead.
    EXPECT_NE(static_cast<double>(0.1f), 0.1) << "the reason decimal_value exists";
}

TEST(RealText, EveryValueReadsBackToItself)
{
    // A fixed seed makes the 100000 checked values the same on every run.
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::uint64_t> bits;
    int checked = 0;
    while (checked < 100000) {
        const std::uint64_t b = bits(rng);
        const double d = std::bit_cast<double>(b);
        // The same random bits serve as a double and, through their low 32 bits, as a float.
        // Infinities and NaNs are skipped and not counted.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(b));
        if (!std::isfinite(d) || !std::isfinite(f)) continue;
        const std::string dt = shortest_text(d);
        const std::string ft = shortest_text(f);
        double d_back = 0;
        float f_back = 0;
        std::from_chars(dt.data(), dt.data() + dt.size(), d_back);
        std::from_chars(ft.data(), ft.data() + ft.size(), f_back);
        ASSERT_EQ(d_back, d) << dt;
        ASSERT_EQ(f_back, f) << ft;
        // Narrowing the double back gives the original float.
        ASSERT_EQ(static_cast<float>(decimal_value(f)), f) << ft;
        ++checked;
    }
}

// ---- Which format a name asks for ----------------------------------------------

TEST(ResultsFormatFor, CsvOnlyForANameEndingInCsv)
{
    // The match ignores case and looks only at the end of the whole name. So "dir.csv/r.json" is
    // JSON, "csv" without a dot is JSON, ".csv" alone is CSV, and an empty name is JSON.
    const std::pair<const char*, ResultsFormat> cases[] = {
        {"results.csv", ResultsFormat::csv},
        {"RESULTS.CSV", ResultsFormat::csv},
        {"dir.csv/r.json", ResultsFormat::json},
        {"results.json", ResultsFormat::json},
        {"results.txt", ResultsFormat::json},
        {"csv", ResultsFormat::json},
        {".csv", ResultsFormat::csv},
        {"", ResultsFormat::json},
    };
    for (const auto& [name, format] : cases) EXPECT_EQ(results_format_for(name), format) << name;
}

} // namespace
} // namespace trialsim
