#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "results/results_reading.h"
#include "results_example.h"
#include "results/sweep_document.h"

namespace trialsim {
namespace {

using Json = nlohmann::ordered_json;

RunResults example_results()
{
    Reading<RunResults> reading = parse_results_json(example_document());
    return std::get<RunResults>(reading);
}

SweepResults two_point_sweep()
{
    SweepResults sweep{"0.1", {"accrual_rate", "seed"}, {}};
    RunResults results = example_results();
    sweep.points.push_back({{"200", "5"}, results});
    results.statistics[0].power = 0.5;
    results.statistics[1].power_se.reset();
    sweep.points.push_back({{"300", "60"}, results});
    return sweep;
}

// A sweep is written once and read by parse_sweep_json: read back, it is
// written again to the same bytes, and its table is the same table.
TEST(SweepDocument, ReadsBackToTheSameBytesAndTable)
{
    const SweepResults sweep = two_point_sweep();
    const std::string text = sweep_json(sweep);
    const Reading<SweepResults> reading = parse_sweep_json(text);
    ASSERT_TRUE(std::holds_alternative<SweepResults>(reading)) << std::get<std::string>(reading);
    EXPECT_EQ(sweep_json(std::get<SweepResults>(reading)), text);
    EXPECT_EQ(sweep_csv(std::get<SweepResults>(reading)), sweep_csv(sweep));
    // Each point holds its results document as results_json writes it, indented.
    EXPECT_EQ(Json::parse(text)["points"][0]["results"], Json::parse(example_document()));
}

// The table shows each number as the results document writes it: a design's
// single-precision value as its shortest decimal, a double in full, and
// nothing where the document holds null.
TEST(SweepCsv, ShowsTheNumbersAsTheDocumentHoldsThem)
{
    RunResults results;
    results.sample_size = 900;
    StatisticResults statistic;
    statistic.rho = 0.1f;
    statistic.tau = 1.0f;
    statistic.power = 2.0 / 3.0;
    statistic.average_stopping_time = 4.5;
    statistic.expected_subjects_at_stop = 1e-7;
    statistic.expected_events_at_stop = std::nan("");
    results.statistics = {statistic};
    const SweepResults sweep{"0.1", {"alt_survival"}, {{{"0.9, 0.7"}, results}}};
    EXPECT_EQ(sweep_csv(sweep),
              "alt_survival,statistic,rho,tau,power,power_se,average_stopping_time,expected_subjects_at_stop,"
              "expected_events_at_stop,sample_size\n"
              "\"0.9, 0.7\",1,0.1,1,0.6666666666666666,,4.5,1e-07,,900\n");
    const Json document = Json::parse(sweep_json(sweep));
    EXPECT_TRUE(document["points"][0]["results"]["statistics"][0]["power_se"].is_null());
    EXPECT_TRUE(document["points"][0]["results"]["statistics"][0]["expected_events_at_stop"].is_null());
}

struct TaskCase {
    const char* what;
    std::function<std::string()> text;
    bool recognised;
    const char* problem; // "(read)" when it reads whole
};

// A task's result is recognised as a results document by its format, version,
// sample size and statistics' figures; collect calls one that is not
// "damaged" as a whole, and names the field of one that is.
TEST(ResultsDocumentReading, TellsADamagedFieldFromAnotherText)
{
    const auto changed = [](const std::function<void(Json&)>& change) {
        return [change] {
            Json document = Json::parse(example_document());
            change(document);
            return document.dump(2);
        };
    };
    const TaskCase cases[] = {
        {"whole", example_document, true, "(read)"},
        {"cut short", [] { return std::string("{\"format\": \"trialsim-results\", \"version\": 1,"); }, false,
         "not a JSON document"},
        {"deep", [] { return std::string(200000, '['); }, false,
         "nested deeper than 32 levels, not a document of trialsim"},
        {"a sweep", changed([](Json& d) { d["format"] = "trialsim-sweep"; }), false,
         "format is 'trialsim-sweep', not 'trialsim-results'"},
        {"no statistics", changed([](Json& d) { d["statistics"] = Json::array(); }), false, "(read)"},
        {"a power as text", changed([](Json& d) { d["statistics"][1]["power"] = "high"; }), false,
         "field 'statistics[1].power' is not a number or null"},
        {"a power of 5", changed([](Json& d) { d["statistics"][0]["power"] = 5; }), true,
         "field 'statistics[0].power' is 5, outside 0 to 1"},
        {"no analyses", changed([](Json& d) { d["statistics"][1].erase("analyses"); }), true,
         "missing field 'statistics[1].analyses'"},
        {"no design", changed([](Json& d) { d.erase("design"); }), true, "missing field 'design'"},
    };
    for (const TaskCase& task : cases) {
        const ResultsDocumentReading reading = read_results_document(task.text());
        EXPECT_EQ(reading.recognised, task.recognised) << task.what;
        const auto* problem = std::get_if<std::string>(&reading.results);
        EXPECT_EQ(problem ? *problem : "(read)", task.problem) << task.what;
    }
}

} // namespace
} // namespace trialsim
