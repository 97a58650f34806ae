// The results of a run whose analyses are at numbers of events: per analysis
// the calendar times of its looks (mean and quartiles) and the events seen,
// and the mean times as the analyses' times.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "design/default_design.h"
#include "engine/simulation_results.h"
#include "results/results_csv.h"
#include "results/results_json.h"
#include "results/results_reading.h"
#include "results/run_results.h"

namespace trialsim {
namespace {

using Json = nlohmann::ordered_json;

// Five replicates with two analyses at 50 and 100 events, the second by 4
// years at the latest; one statistic. The times are exact in binary, so the
// quantiles (R's type 7: linear between order statistics) are exact too.
SimulationResults event_run()
{
    SimulationResults results;
    results.simulated = true;
    TrialDesign& d = results.design;
    load_default_design(d);
    d.num_analyses = 2;
    d.analysis_times = {0.0f, 1.5f, 3.0f};
    d.num_statistics = 1;
    d.num_simulations = 5;
    d.num_sides = 2;
    d.boundary_method = 2;
    d.event_driven = 1;
    d.analysis_events = {0.0f, 50.0f, 100.0f};
    d.latest_times_given = 1;
    d.latest_analysis_times = {0.0f, 3.0f, 4.0f};
    results.sample_size = 300;
    results.tally.statistics[1].analyses[1] = {5, 5, 0, 0, 0, 0, 0, 250, 1000};
    results.tally.statistics[1].analyses[2] = {5, 5, 0, 0, 0, 0, 0, 490, 1500};
    results.look_times[1] = {2.0f, 1.0f, 1.5f, 3.0f, 2.5f}; // replicate order
    results.look_times[2] = {3.5f, 4.0f, 3.0f, 3.25f, 4.0f};
    results.look_events_sum = {0, 250, 490};
    return results;
}

TEST(EventLooks, MeanAndQuartilesOfTheTimesAndTheMeanEvents)
{
    const RunResults run = summarize_run(event_run());
    ASSERT_EQ(run.event_looks.size(), 2u);
    const EventLookResults& first = run.event_looks[0];
    EXPECT_EQ(first.event_count, 50);
    EXPECT_EQ(first.latest_time, 3.0f);
    EXPECT_EQ(first.mean_time, 2.0);
    EXPECT_EQ(first.time_quartile1, 1.5);
    EXPECT_EQ(first.time_median, 2.0);
    EXPECT_EQ(first.time_quartile3, 2.5);
    EXPECT_EQ(first.mean_events, 50.0);
    const EventLookResults& second = run.event_looks[1];
    EXPECT_EQ(second.mean_time, 3.55);
    EXPECT_EQ(second.time_quartile1, 3.25);
    EXPECT_EQ(second.time_median, 3.5);
    EXPECT_EQ(second.time_quartile3, 4.0);
    EXPECT_EQ(second.mean_events, 98.0);
    // The analyses are shown at their mean times, not at the design's analysis times.
    EXPECT_EQ(run.analysis_times, (std::vector<float>{2.0f, 3.55f}));
    EXPECT_EQ(run.statistics[0].analyses[1].time, 3.55f);
}

TEST(EventLooks, InTheJsonAfterTheStatisticsAndInSixMoreCsvColumns)
{
    const RunResults run = summarize_run(event_run());
    const Json document = Json::parse(results_json(run));
    EXPECT_EQ(document.back(), document["event_looks"]) << "the last key";
    EXPECT_EQ(document["event_looks"][1]["latest_time"], 4.0);
    EXPECT_EQ(document["event_looks"][0]["time_median"], 2.0);
    const std::string csv = results_csv(run);
    EXPECT_EQ(csv.substr(0, csv.find('\n')), std::string(results_csv_header) + std::string(event_look_csv_columns));
    EXPECT_NE(csv.find("\n1,0,0,2,3.55,5,0,0,0,0,0,0,98,300,0,,100,4,3.25,3.5,4,98\n"), std::string::npos) << csv;
}

TEST(EventLooks, WithoutReplicatesTheTimesAreTheDesignsAndTheMeansEmpty)
{
    SimulationResults results = event_run();
    results.design.num_simulations = 0;
    for (auto& times : results.look_times) times.clear();
    const RunResults run = summarize_run(results);
    EXPECT_EQ(run.analysis_times, (std::vector<float>{1.5f, 3.0f}));
    EXPECT_FALSE(run.event_looks[0].mean_time);
    EXPECT_FALSE(run.event_looks[0].time_median);
    EXPECT_TRUE(Json::parse(results_json(run))["event_looks"][0]["mean_time"].is_null());
}

// Read back, a document writes again to the same bytes, and its CSV table
// (which gives each row its analysis's look) is the one the run wrote: what
// `collect` joins and `plot` draws is what the run saved.
TEST(EventLooks, ReadBackTheyWriteTheSameJsonAndCsv)
{
    SimulationResults simulated = event_run();
    simulated.design.latest_analysis_times = {0.0f, 3.0f, 4.1f}; // not a binary fraction
    simulated.look_times[2][4] = 4.1f;
    const RunResults run = summarize_run(simulated);
    const std::string text = results_json(run);
    const Reading<RunResults> reading = parse_results_json(text);
    ASSERT_TRUE(std::holds_alternative<RunResults>(reading)) << std::get<std::string>(reading);
    const RunResults& read = std::get<RunResults>(reading);
    ASSERT_EQ(read.event_looks.size(), 2u);
    EXPECT_EQ(read.event_looks[1].latest_time, 4.1f);
    EXPECT_EQ(read.event_looks[1].mean_time, run.event_looks[1].mean_time);
    EXPECT_EQ(results_json(read), text);
    EXPECT_EQ(results_csv(read), results_csv(run));

    // A look without a latest time or without replicates reads back as it was written.
    simulated.design.latest_times_given = 0;
    simulated.design.num_simulations = 0;
    simulated.tally = {};
    simulated.look_events_sum = {};
    for (auto& times : simulated.look_times) times.clear();
    const std::string bare = results_json(summarize_run(simulated));
    const Reading<RunResults> bare_reading = parse_results_json(bare);
    ASSERT_TRUE(std::holds_alternative<RunResults>(bare_reading)) << std::get<std::string>(bare_reading);
    EXPECT_FALSE(std::get<RunResults>(bare_reading).event_looks[0].latest_time);
    EXPECT_EQ(results_json(std::get<RunResults>(bare_reading)), bare);
}

// Looks that are not one per analysis, or values outside their ranges, are
// refused by name: a table row would lack its look, or a chart show a fact
// that no run gives.
TEST(EventLooks, DamagedLooksAreRefusedByName)
{
    const struct {
        const char* name;
        std::function<void(Json&)> change;
        const char* problem;
    } cases[] = {
        {"one missing", [](Json& d) { d["event_looks"].erase(1); },
         "field 'event_looks' is not an array of one look per analysis"},
        {"empty", [](Json& d) { d["event_looks"] = Json::array(); },
         "field 'event_looks' is not an array of one look per analysis"},
        {"object", [](Json& d) { d["event_looks"] = Json::object(); }, "field 'event_looks' is not an array"},
        {"look not object", [](Json& d) { d["event_looks"][0] = 3; }, "field 'event_looks[0]' is not an object"},
        {"count missing", [](Json& d) { d["event_looks"][1].erase("event_count"); },
         "missing field 'event_looks[1].event_count'"},
        {"count as real", [](Json& d) { d["event_looks"][0]["event_count"] = 50.5; },
         "field 'event_looks[0].event_count' is not an integer"},
        {"count zero", [](Json& d) { d["event_looks"][0]["event_count"] = 0; },
         "field 'event_looks[0].event_count' is 0, outside 1 or more"},
        {"latest as text", [](Json& d) { d["event_looks"][1]["latest_time"] = "4"; },
         "field 'event_looks[1].latest_time' is not a number"},
        {"negative median", [](Json& d) { d["event_looks"][1]["time_median"] = -2; },
         "field 'event_looks[1].time_median' is -2, outside 0 or more"},
        {"events as text", [](Json& d) { d["event_looks"][0]["mean_events"] = "50"; },
         "field 'event_looks[0].mean_events' is not a number or null"},
    };
    for (const auto& [name, change, problem] : cases) {
        Json document = Json::parse(results_json(summarize_run(event_run())));
        change(document);
        const Reading<RunResults> reading = parse_results_json(document.dump());
        ASSERT_TRUE(std::holds_alternative<std::string>(reading)) << name;
        EXPECT_EQ(std::get<std::string>(reading), problem) << name;
    }
}

} // namespace
} // namespace trialsim
