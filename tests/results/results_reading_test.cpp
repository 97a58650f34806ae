/*
 * Checks parse_results_json, parse_sweep_json and parse_chart_input against the example document
 * from results_example.h. A document that is read and then written again by results_json must give
 * the same bytes. Each edited or malformed document must be refused with one message that names
 * the field and the problem. Every reading is a variant holding either the value or a problem
 * string, and problem_of folds both into one string so that one expectation covers either outcome.
 * Sweep documents wrap copies of the example results, so a refusal inside a point carries that
 * point's path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "results/results_json.h"
#include "results/results_reading.h"
#include "results_example.h"
#include "results/run_results.h"

namespace trialsim {
namespace {

using Json = nlohmann::ordered_json;

// Gives the problem text, or "(read)" when the reading holds its value. Comparing one string then
// checks success and refusal alike, and the assertion messages print the refusal.
std::string problem_of(const auto& reading)
{
    const auto* problem = std::get_if<std::string>(&reading);
    return problem ? *problem : "(read)";
}

// Read back and written again, a document is the same bytes: every field,
// null, single-precision value and the design's order survive the reading.
TEST(ResultsReading, DocumentReadsBackToTheSameBytes)
{
    const std::string text = example_document();
    // An empty example would make the byte comparison below compare nothing of substance.
    ASSERT_FALSE(text.empty());
    const Reading<RunResults> reading = parse_results_json(text);
    ASSERT_TRUE(std::holds_alternative<RunResults>(reading)) << problem_of(reading);
    const RunResults& results = std::get<RunResults>(reading);
    // The comparison is bytewise, so any change of key order, indentation or number formatting in
    // the writer fails here.
    EXPECT_EQ(results_json(results), text);
    ASSERT_EQ(results.statistics.size(), 2u);
    // analyses[8] is the ninth analysis of the first statistic; both values are compared exactly,
    // with no tolerance.
    EXPECT_EQ(results.statistics[0].analyses[8].rejected_lower, 65);
    EXPECT_EQ(results.statistics[0].analyses[8].null_variance, 83.60584259033203);
    // The example holds no futility boundary, so it must read back as empty rather than filled
    // with defaults.
    EXPECT_TRUE(results.futility_boundary.empty());
}

// A run that continued an earlier run's stream says where the stream stood:
// the generator reads back whole and writes again to the same bytes, right
// after the seed. Files without it (first runs, older files) read as before.
TEST(ResultsReading, StreamStartReadsBackToTheSameGenerator)
{
    const Reading<RunResults> reading = parse_results_json(example_document());
    ASSERT_TRUE(std::holds_alternative<RunResults>(reading)) << problem_of(reading);
    RunResults results = std::get<RunResults>(reading);
    // The example carries no stream_start, so a file without the field reads with the optional
    // empty.
    EXPECT_FALSE(results.stream_start.has_value());
    SubtractiveGenerator generator;
    generator.initialised = true;
    generator.next = 55;
    generator.next_prime = 31;
    // Entry 0 keeps its default and the rest get distinct values; together with the zero at entry
    // 7, each table slot must round-trip on its own.
    for (std::size_t i = 1; i < generator.table.size(); ++i) generator.table[i] = 999999936.0f - 17.0f * 1024 * i;
    generator.table[7] = 0.0f;
    results.stream_start = generator;
    const std::string text = results_json(results);
    // Top-level keys, two blanks in: the design holds a seed and a number of simulations too.
    EXPECT_LT(text.find("\n  \"seed\""), text.find("\n  \"stream_start\""));
    EXPECT_LT(text.find("\n  \"stream_start\""), text.find("\n  \"num_simulations\""));
    const Reading<RunResults> again = parse_results_json(text);
    ASSERT_TRUE(std::holds_alternative<RunResults>(again)) << problem_of(again);
    // The whole generator must compare equal: the flag, both indices and all table entries.
    EXPECT_EQ(std::get<RunResults>(again).stream_start, generator);
    EXPECT_EQ(results_json(std::get<RunResults>(again)), text);
}

// One refusal: name labels the instantiation, change edits the parsed example, and problem is the
// exact message both parsers must give.
struct RefusalCase {
    const char* name;
    std::function<void(Json&)> change;
    const char* problem;
};

// Lets gtest print a failing case by its name instead of the raw bytes of the struct.
void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

class ResultsRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ResultsRefusal, NamesTheProblem)
{
    Json document = Json::parse(example_document());
    GetParam().change(document);
    // dump() writes compact JSON. The readers are expected to refuse on content, whatever the
    // layout.
    EXPECT_EQ(problem_of(parse_results_json(document.dump())), GetParam().problem);
    // parse_chart_input reads results documents too, so it must pass on the same message
    // unchanged.
    EXPECT_EQ(problem_of(parse_chart_input(document.dump())), GetParam().problem);
}

// The last argument names each instantiation after its case, so case names must be unique and
// valid as test names.
INSTANTIATE_TEST_SUITE_P(
    Documents, ResultsRefusal,
    ::testing::Values(
        RefusalCase{"NewerVersion", [](Json& d) { d["version"] = 2; },
                    "version 2 is newer than this program reads (1)"},
        RefusalCase{"NoFormat", [](Json& d) { d.erase("format"); }, "missing field 'format'"},
        RefusalCase{"DeepField", [](Json& d) { d["statistics"][1]["analyses"][3].erase("rejected_upper"); },
                    "missing field 'statistics[1].analyses[3].rejected_upper'"},
        RefusalCase{"CountAsText", [](Json& d) { d["statistics"][0]["analyses"][0]["running"] = "100"; },
                    "field 'statistics[0].analyses[0].running' is not an integer"},
        RefusalCase{"NullTime", [](Json& d) { d["analysis_times"][2] = nullptr; },
                    "field 'analysis_times[2]' is not a number"},
        RefusalCase{"StreamIndexOutside",
                    [](Json& d) {
                        // next is 56, one past the 0..55 range checked before the table, so the
                        // empty table is never reached.
                        d["stream_start"] = {{"next", 56}, {"next_prime", 31}, {"table", Json::array()}};
                    },
                    "field 'stream_start' is not a generator (an index outside 0..55)"},
        RefusalCase{"StreamTableShort",
                    [](Json& d) {
                        // Both indices lie inside 0..55, so the check moves on to the table, which
                        // has 2 entries where 55 are needed.
                        d["stream_start"] = {{"next", 1}, {"next_prime", 32}, {"table", {1, 2}}};
                    },
                    "field 'stream_start.table' is not an array of 55 entries"},
        RefusalCase{"StatisticsNotArray", [](Json& d) { d["statistics"] = Json::object(); },
                    "field 'statistics' is not an array"},
        // Values outside their ranges: what a chart or a sweep would show as a fact.
        RefusalCase{"PowerAboveOne", [](Json& d) { d["statistics"][0]["power"] = 5; },
                    "field 'statistics[0].power' is 5, outside 0 to 1"},
        RefusalCase{"NegativeCumulativePower",
                    [](Json& d) { d["statistics"][1]["analyses"][2]["cumulative_power"] = -1; },
                    "field 'statistics[1].analyses[2].cumulative_power' is -1, outside 0 to 1"},
        RefusalCase{"NegativeSubjects", [](Json& d) { d["sample_size"] = -5; },
                    "field 'sample_size' is -5, outside 0 or more"},
        RefusalCase{"ThreeSides", [](Json& d) { d["num_sides"] = 3; }, "field 'num_sides' is 3, outside 1 to 2"},
        RefusalCase{"MoreRunningThanSimulated", [](Json& d) { d["statistics"][0]["analyses"][0]["running"] = 101; },
                    "field 'statistics[0].analyses[0].running' is 101, outside 0 to 100"},
        RefusalCase{"NegativeTime", [](Json& d) { d["analysis_times"][0] = -1; },
                    "field 'analysis_times[0]' is -1, outside 0 or more"},
        RefusalCase{"TimeBeyondSinglePrecision", [](Json& d) { d["statistics"][0]["analyses"][0]["time"] = 1e39; },
                    "field 'statistics[0].analyses[0].time' is inf, outside 0 or more"},
        RefusalCase{"NegativeEvents", [](Json& d) { d["statistics"][0]["expected_events_at_stop"] = -0.5; },
                    "field 'statistics[0].expected_events_at_stop' is -0.5, outside 0 or more"}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

// The JSON library parses recursively: a few hundred kilobytes of '[' would
// overflow the stack before any field is looked at.
TEST(ResultsReading, DeepNestingIsRefusedBeforeParsing)
{
    // 200000 opening brackets, far past the 32-level limit that the depth check enforces before
    // the JSON library parses.
    const std::string deep(200000, '[');
    const std::string refusal = "nested deeper than 32 levels, not a document of trialsim";
    EXPECT_EQ(problem_of(parse_results_json(deep)), refusal);
    // The sweep case starts inside an object, so the check must count braces and brackets
    // together.
    EXPECT_EQ(problem_of(parse_sweep_json("{\"points\": " + deep)), refusal);
    EXPECT_EQ(problem_of(parse_chart_input(deep)), refusal);
    // Brackets inside strings do not nest.
    Json document = Json::parse(example_document());
    // Once dumped, the value holds an escaped backslash followed by an escaped quote. The depth
    // scan must follow escapes to stay inside the string; otherwise the hundred braces after the
    // quote would count as nesting past 32.
    document["program_version"] = std::string(100, '[') + "\\\"" + std::string(100, '{');
    EXPECT_EQ(problem_of(parse_results_json(document.dump())), "(read)");
}

TEST(ResultsReading, OtherDocumentsAreRefused)
{
    // Cut off after a key, the text is not valid JSON, which gives a different message from a
    // wrong shape or format.
    EXPECT_EQ(problem_of(parse_results_json("{\"format\": ")), "not a JSON document");
    EXPECT_EQ(problem_of(parse_results_json("[1, 2]")), "not a JSON object");
    EXPECT_EQ(problem_of(parse_results_json(R"({"format": "trialsim-sweep", "version": 1})")),
              "format is 'trialsim-sweep', not 'trialsim-results'");
    EXPECT_EQ(problem_of(parse_chart_input(R"({"format": "something", "version": 1})")),
              "format is 'something', not 'trialsim-results' or 'trialsim-sweep'");
}

Json sweep_document(const std::vector<std::string>& rates)
{
    // A minimal sweep: two varied settings and no points yet, filled below with one point per
    // rate.
    Json document{{"format", "trialsim-sweep"},
                  {"version", 1},
                  {"program_version", "0.1"},
                  {"varied", {"accrual_rate", "seed"}},
                  {"points", Json::array()}};
    const Json results = Json::parse(example_document());
    for (std::size_t i = 0; i < rates.size(); ++i) {
        Json point_results = results;
        // Point i gets power 0.5 + 0.1·i, so point 1 has 0.6, which is checked below to prove the
        // points keep their own results.
        point_results["statistics"][0]["power"] = 0.5 + 0.1 * static_cast<double>(i);
        document["points"].push_back(
            Json{{"values", {{"accrual_rate", rates[i]}, {"seed", "666"}}}, {"results", point_results}});
    }
    return document;
}

TEST(SweepReading, PointsKeepTheirValuesAndResults)
{
    const Reading<ChartInput> reading = parse_chart_input(sweep_document({"200", "300"}).dump());
    ASSERT_TRUE(std::holds_alternative<ChartInput>(reading)) << problem_of(reading);
    const auto* sweep = std::get_if<SweepResults>(&std::get<ChartInput>(reading));
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->varied, (std::vector<std::string>{"accrual_rate", "seed"}));
    ASSERT_EQ(sweep->points.size(), 2u);
    EXPECT_EQ(sweep->points[1].values, (std::vector<std::string>{"300", "666"}));
    EXPECT_DOUBLE_EQ(sweep->points[1].results.statistics[0].power.value(), 0.6);
    // The second statistic of point 0 keeps the example's 9 analyses, so nested arrays survive
    // inside a point.
    EXPECT_EQ(sweep->points[0].results.statistics[1].analyses.size(), 9u);
}

TEST(SweepReading, RefusalsNameTheField)
{
    // A refusal inside a point's results carries that point's path: as a prefix for a version
    // problem, and inside the field name for a missing field.
    const std::vector<std::pair<std::function<void(Json&)>, std::string>> cases{
        {[](Json& d) { d["version"] = 3; }, "version 3 is newer than this program reads (1)"},
        {[](Json& d) { d["points"][1]["values"].erase("seed"); }, "missing field 'points[1].values.seed'"},
        {[](Json& d) { d["points"][0]["results"]["version"] = 2; },
         "points[0].results: version 2 is newer than this program reads (1)"},
        {[](Json& d) { d["points"][1]["results"]["statistics"][0].erase("power_se"); },
         "missing field 'points[1].results.statistics[0].power_se'"},
        {[](Json& d) { d["varied"] = Json::array(); }, "field 'varied' names no setting"},
    };
    // Each case starts from a fresh two-point sweep, so an edit never carries over into the next
    // case.
    for (const auto& [change, problem] : cases) {
        Json document = sweep_document({"200", "300"});
        change(document);
        EXPECT_EQ(problem_of(parse_sweep_json(document.dump())), problem);
        EXPECT_EQ(problem_of(parse_chart_input(document.dump())), problem);
    }
}

} // namespace
} // namespace trialsim
