/*
 * Runs the batch tool's size command end to end on design files written into the fixture's
 * directory. Each test builds a design by swapping exact snippets of the default text, calls batch
 * with command-line arguments, and checks the exit status, standard output, standard error and,
 * when asked, the JSON document written with --json. The successful searches check that the
 * printed answer, its interval and the JSON agree, and that a single point can be reproduced
 * through the run command. Others search over final analysis times and event counts. The rest pin
 * down the single-line refusal for each bad option or design.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "batch/batch_fixture.h"
#include "batch/command.h"

namespace trialsim::batch {
namespace {

using testing_support::batch;
using testing_support::Outcome;
using testing_support::TextChanges;

// Fixture for the size command; every helper here builds designs from the default design's text.
class SizeCommand : public testing_support::DesignFileFixture {
protected:
    // The default design with few simulations: the search's points are quick.
    std::string small_design(int simulations) const
    {
        // Each from-text must match the default text exactly; the result has a single analysis at
        // time 5 and the given number of simulations.
        return default_design_with(
            TextChanges{{"num_simulations = '100'", "num_simulations = '" + std::to_string(simulations) + "'"},
                        {"num_analyses = '9'", "num_analyses = '1'"},
                        {"analysis_times = '1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5'", "analysis_times = '5'"}});
    }
};

// The answer as printed, the JSON document, and a run of one of its points
// agree: the point's seed and value reproduce its power.
TEST_F(SizeCommand, AnswerTextJsonAndARunOfAPointAgree)
{
    const std::string design = small_design(50);
    const std::string json_path = (directory() / "size.json").string();
    // Searches the default key, which the message names as accrual_rate, for power 0.8, and writes
    // the JSON document to json_path.
    const Outcome outcome = batch({"size", design, "--target-power", "0.8", "--threads", "2", "--json", json_path});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    std::smatch line;
    // Groups: 1 sample size, 2 accrual_rate text, 3 power, 4 standard error, 5 and 6 the interval
    // ends. accrual_period stays 3, so the sample size is three times the rate.
    ASSERT_TRUE(std::regex_search(
        outcome.out, line,
        std::regex("^Sample size ([0-9]+) subjects \\(accrual_rate ([0-9.]+), accrual_period 3\\): power of "
                   "statistic 1 = (0\\.[0-9]{3}) ± ([0-9]\\.[0-9]*), target 0.8\n  95% interval: ([0-9]+) to "
                   "([0-9]+) subjects\n")))
        << outcome.out;
    // The standard error to 3 significant digits: at most 3 digits after its leading zeros.
    EXPECT_TRUE(std::regex_match(line[4].str(), std::regex("0\\.0*[1-9][0-9]{0,2}"))) << line[4];
    const auto document = nlohmann::json::parse(read_file(json_path));
    EXPECT_EQ(document["format"], "trialsim-size");
    EXPECT_EQ(document["status"], "found");
    EXPECT_EQ(document["quantity"], "sample_size");
    // The JSON answer, its text and its interval must equal the printed figures.
    EXPECT_EQ(document["answer"]["sample_size"].get<int>(), std::stoi(line[1]));
    EXPECT_EQ(document["answer"]["text"], line[2].str());
    EXPECT_EQ(document["interval"]["lower"]["sample_size"].get<int>(), std::stoi(line[5]));
    EXPECT_EQ(document["interval"]["upper"]["sample_size"].get<int>(), std::stoi(line[6]));
    // The power is printed to three decimals, so it may differ from the JSON value by up to half a
    // thousandth.
    EXPECT_NEAR(document["power"].get<double>(), std::stod(line[3]), 0.0005);
    // The answer lies inside its own interval.
    EXPECT_LE(std::stoi(line[5]), std::stoi(line[1]));
    EXPECT_GE(std::stoi(line[6]), std::stoi(line[1]));

    // Takes the sixth point the search simulated.
    const auto& point = document["points"][5];
    // Rebuilds that point as a plain design: its seed, and accrual_rate = value / 3 because
    // accrual_period stays 3. A value of 900 gives rate 300.
    const std::string sized = default_design_with(TextChanges{
        {"num_simulations = '100'", "num_simulations = '50'"},
        {"num_analyses = '9'", "num_analyses = '1'"},
        {"analysis_times = '1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5'", "analysis_times = '5'"},
        {"seed = '666'", "seed = '" + std::to_string(point["seed"].get<int>()) + "'"},
        {"accrual_rate = '300'", "accrual_rate = '" + std::to_string(point["value"].get<double>() / 3) + "'"}});
    const std::string results_path = (directory() / "r.json").string();
    ASSERT_EQ(batch({"run", sized, "--json", results_path}).status, exit_ok);
    const auto results = nlohmann::json::parse(read_file(results_path));
    // With the same seed and design, the run must give exactly the point's sample size and power.
    EXPECT_EQ(results["sample_size"].get<double>(), point["value"].get<double>());
    EXPECT_EQ(results["statistics"][0]["power"].get<double>(), point["power"].get<double>());
    // Each point has its own seed, a thousand from the one before.
    EXPECT_EQ(document["points"][0]["seed"], 666);
    EXPECT_EQ(document["points"][1]["seed"], 1666);
}

TEST_F(SizeCommand, FinalAnalysisTimeIsSearchedWithTheEarlierTimesHeld)
{
    // Two analyses at times 2 and 3, with rate 100.
    const std::string design = default_design_with(
        TextChanges{{"num_simulations = '100'", "num_simulations = '50'"},
                    {"num_analyses = '9'", "num_analyses = '2'"},
                    {"analysis_times = '1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5'", "analysis_times = '2,  3'"},
                    {"accrual_rate = '300'", "accrual_rate = '100'"}});
    // Searches only the last time; the first, 2, is held.
    const Outcome outcome = batch({"size", design, "--target-power", "0.7", "--over", "analysis_times"});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    // \1 requires the time inside the parentheses to be the same as the one after "Final analysis
    // time".
    EXPECT_TRUE(std::regex_search(
        outcome.out, std::regex("^Final analysis time ([0-9.]+) \\(analysis_times 2, \\1\\): power of statistic 1 "
                                "= 0\\.[0-9]{3} ± ")))
        << outcome.out;
}

TEST_F(SizeCommand, UnreachableTargetIsSaidPlainly)
{
    const std::string design = default_design_with("num_simulations = '100'", "num_simulations = '50'");
    const Outcome outcome =
        batch({"size", design, "--target-power", "0.95", "--over", "accrual_period", "--max", "0.5"});
    EXPECT_EQ(outcome.status, exit_refused);
    // rfind with position 0 equal to 0 means the output starts with this text.
    EXPECT_EQ(outcome.out.rfind("No value up to 150 subjects (accrual_period 0.5, accrual_rate 300) reaches "
                                "power 0.95 for statistic 1: its power there is 0.620 ± 0.0686",
                                0),
              0u)
        << outcome.out;
    // A refused search prints no answer line.
    EXPECT_EQ(outcome.out.find("Sample size"), std::string::npos);
}

// Options refused before anything is simulated, each with one line naming what is wrong.
TEST_F(SizeCommand, RefusesBoundsAndKeysThatGiveNoSearch)
{
    // The default design exactly as the default command writes it.
    const std::string design = write_file("d.toml", batch({"default"}).out);
    // Each set of options paired with the start of the message it must produce.
    const struct {
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {{"--min", "nan"}, "--min: nan is not a finite value above 0"},
        {{"--min", "inf"}, "--min: inf is not a finite value above 0"},
        {{"--max", "-inf"}, "--max: -inf is not a finite value above 0"},
        {{"--min", "0"}, "--min: 0 is not a finite value above 0"},
        {{"--min", "1e30"}, "--min 1e+30 gives more than 100000 subjects"},
        {{"--min", "500", "--max", "400"}, "--min and --max leave no value to search between them"},
        {{"--over", "num_simulations"}, "--over num_simulations: the power does not rise steadily with this key"},
        {{"--over", "seed"}, "--over seed: the power does not rise steadily with this key"},
        {{"--over", "type1_error"}, "--over type1_error: the power does not rise steadily with this key"},
        {{"--over", "bogus"}, "--over: "},
        {{"--width", "0"}, "--width: 0 is not a finite value above 0"},
        {{"--target-power", "1"}, "--target-power: 1 is not a power above 0 and below 1"},
        {{"--json", ""}, "--json : No such file or directory"},
    };
    for (const auto& [options, message] : cases) {
        std::vector<std::string> args{"size", design};
        // Adds a valid target power unless the case tests that option itself, so that each case
        // fails for its own reason only.
        if (options[0] != "--target-power") args.insert(args.end(), {"--target-power", "0.8"});
        args.insert(args.end(), options.begin(), options.end());
        const Outcome outcome = batch(args);
        EXPECT_EQ(outcome.status, exit_bad_input) << options[0] << " " << options[1];
        // The message must come first on standard error, after the command's prefix.
        EXPECT_EQ(outcome.err.find("trialsim-batch size: " + message), 0u) << outcome.err;
        // Exactly one newline: one line of error.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        // Nothing is printed to standard output, since the refusal comes before any simulation.
        EXPECT_EQ(outcome.out, "");
    }
}

// A search's interval reads each point's count as binomial about the fitted
// power: with fewer than 50 simulations per point it held the answer of 2000
// per point in as few as 1 search in 4, so such a search is refused.
TEST_F(SizeCommand, FewerThanFiftySimulationsPerPointAreRefused)
{
    // Both the smallest count and the count just below 50 are refused.
    for (const int simulations : {1, 49}) {
        const std::string design =
            default_design_with("num_simulations = '100'", "num_simulations = '" + std::to_string(simulations) + "'");
        const Outcome outcome = batch({"size", design, "--target-power", "0.8"});
        EXPECT_EQ(outcome.status, exit_bad_input);
        EXPECT_EQ(outcome.err, "trialsim-batch size: num_simulations: " + std::to_string(simulations) +
                                   " simulations per point are too few for the fit's 95% interval; give at least 50\n");
        EXPECT_EQ(outcome.out, "");
    }
}

TEST_F(SizeCommand, AccrualKeysAreRefusedForADesignThatAccruesInPieces)
{
    // Adds an accrual in two pieces that neither accrual key alters.
    const std::string design =
        write_file("d.toml", batch({"default"}).out + "\n[design_options]\naccrual_lengths = '0.5, 2.5'\n"
                                                      "accrual_rates = '50, 300'\n");
    // Both accrual keys must be refused with the same wording.
    for (const std::string over : {"accrual_rate", "accrual_period"}) {
        const Outcome outcome = batch({"size", design, "--target-power", "0.8", "--over", over});
        EXPECT_EQ(outcome.status, exit_bad_input) << over;
        EXPECT_EQ(outcome.err, "trialsim-batch size: --over " + over +
                                   ": the design accrues in pieces (accrual_lengths, accrual_rates), which this key "
                                   "does not change\n");
    }
}

// The analyses at numbers of events do not move with the analysis times.
TEST_F(SizeCommand, AnalysisTimesAreRefusedForADesignWithAnalysesAtEvents)
{
    // Puts all nine analyses at numbers of events.
    const std::string design =
        write_file("d.toml", batch({"default"}).out + "\n[design_options]\nanalysis_events = '20, 40, 60, 80, 100, "
                                                      "120, 140, 160, 180'\n");
    const Outcome outcome = batch({"size", design, "--target-power", "0.8", "--over", "analysis_times"});
    EXPECT_EQ(outcome.status, exit_bad_input);
    EXPECT_EQ(outcome.err, "trialsim-batch size: --over analysis_times: the analyses are at numbers of events "
                           "(analysis_events), which this key does not change\n");
}

// The count of the last analysis is searched as a whole number of events,
// the earlier counts held; the answer, its interval and its neighbours are
// said in events, and the JSON document gives the count as its quantity.
TEST_F(SizeCommand, LastEventCountIsSearchedWithTheEarlierCountsHeld)
{
    // Two analyses at times 2 and 3, with 50 simulations per point.
    const std::string calendar = default_design_with(
        TextChanges{{"num_simulations = '100'", "num_simulations = '50'"},
                    {"num_analyses = '9'", "num_analyses = '2'"},
                    {"analysis_times = '1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5'", "analysis_times = '2, 3'"}});
    // The counts are separated by a blank; the field accepts blanks as well as commas.
    const std::string design =
        write_file("d.toml", read_file(calendar) + "\n[design_options]\nanalysis_events = '60 120'\n");
    const std::string json_path = (directory() / "size.json").string();
    const Outcome outcome =
        batch({"size", design, "--target-power", "0.7", "--over", "analysis_events", "--json", json_path});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err << outcome.out;
    std::smatch line;
    ASSERT_TRUE(std::regex_search(
        outcome.out, line,
        std::regex("^Final analysis at ([0-9]+) events \\(analysis_events 60, \\1\\): power of statistic 1 = "
                   "0\\.[0-9]{3} ± [0-9.]+, target 0.7\n  95% interval: ([0-9]+) to ([0-9]+) events\n"
                   "  next smaller: ([0-9]+) events: power [^\n]+\n  next larger:  ([0-9]+) events: power ")))
        << outcome.out;
    // The regex also requires the neighbours to be reported one event either side.
    const int answer = std::stoi(line[1]);
    // The answer must be above the held count of 60 and at most 900, the subjects at rate 300 over
    // period 3.
    EXPECT_GT(answer, 60);
    EXPECT_LE(answer, 900);
    EXPECT_EQ(std::stoi(line[4]), answer - 1);
    EXPECT_EQ(std::stoi(line[5]), answer + 1);
    // The output states the scale the search works on for event counts.
    EXPECT_NE(outcome.out.find("square root of the event count of the final analysis over"), std::string::npos)
        << outcome.out;
    const auto document = nlohmann::json::parse(read_file(json_path));
    EXPECT_EQ(document["over"], "analysis_events");
    EXPECT_EQ(document["quantity"], "final_analysis_events");
    EXPECT_EQ(document["answer"]["value"].get<double>(), answer);
    EXPECT_EQ(document["answer"]["text"], "60, " + line[1].str());
    // An event-count search gives no sample size in the JSON document.
    EXPECT_TRUE(document["answer"]["sample_size"].is_null());
    // Every simulated count is a whole number in the same range as the answer.
    for (const auto& point : document["points"]) {
        const double value = point["value"].get<double>();
        EXPECT_EQ(value, std::floor(value));
        EXPECT_GT(value, 60);
        EXPECT_LE(value, 900);
    }
}

// Kept as fractions, a plan of an interim at 60% of the events stays at 60%
// whatever the last count: every point's interim is 0.6 of its last count,
// rounded, and the answer names both counts.
TEST_F(SizeCommand, KeepFractionsMovesTheEarlierCountsWithTheLast)
{
    const std::string calendar = default_design_with(
        TextChanges{{"num_simulations = '100'", "num_simulations = '50'"},
                    {"num_analyses = '9'", "num_analyses = '2'"},
                    {"analysis_times = '1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5'", "analysis_times = '2, 3'"}});
    // An interim at 120 of 200 events is the fraction 0.6.
    const std::string design =
        write_file("d.toml", read_file(calendar) + "\n[design_options]\nanalysis_events = '120 200'\n");
    const std::string json_path = (directory() / "size.json").string();
    const Outcome outcome = batch({"size", design, "--target-power", "0.7", "--over", "analysis_events",
                                   "--keep-fractions", "--json", json_path});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err << outcome.out;
    std::smatch line;
    ASSERT_TRUE(std::regex_search(outcome.out, line,
                                  std::regex("^Final analysis at ([0-9]+) events \\(analysis_events ([0-9]+), \\1\\)")))
        << outcome.out;
    // The held interim must be lround(0.6 × last); a last count of 255 gives 153.
    EXPECT_EQ(std::stol(line[2]), std::lround(0.6 * std::stod(line[1])));
    const auto document = nlohmann::json::parse(read_file(json_path));
    EXPECT_EQ(document["answer"]["text"], line[2].str() + ", " + line[1].str());
    // A last count of at least 2 is needed for an interim of at least 1 below it.
    for (const auto& point : document["points"]) EXPECT_GE(point["value"].get<double>(), 2.0);

    // --keep-fractions with any other key is refused.
    const Outcome times =
        batch({"size", design, "--target-power", "0.7", "--over", "accrual_rate", "--keep-fractions"});
    EXPECT_EQ(times.status, exit_bad_input);
    EXPECT_NE(times.err.find("--keep-fractions: only with --over analysis_events"), std::string::npos) << times.err;
}

TEST_F(SizeCommand, EventCountsOutOfReachAreSaidInEvents)
{
    const std::string design =
        write_file("d.toml", batch({"default"}).out + "\n[design_options]\nanalysis_events = '20, 40, 60, 80, 100, "
                                                      "120, 140, 160, 180'\n");
    // First case: a cap of 190 puts 190 in place of the last count. Second: 1000 exceeds the 900
    // subjects. Third: the last count must be above the 160 before it, so 150 to 155 holds no
    // value.
    const struct {
        std::vector<std::string> options;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"--target-power", "0.99", "--max", "190"},
         exit_refused,
         "No value up to 190 events (analysis_events 20, 40, 60, 80, 100, 120, 140, 160, 190) reaches power 0.99 for "
         "statistic 1: its power there is ",
         ""},
        {{"--target-power", "0.8", "--min", "1000"},
         exit_bad_input,
         "",
         "trialsim-batch size: --min 1000 is more events than the design's 900 subjects\n"},
        {{"--target-power", "0.8", "--min", "150", "--max", "155"},
         exit_bad_input,
         "",
         "trialsim-batch size: --min and --max leave no value to search between them\n"},
    };
    // Each case searches over analysis_events on two threads.
    for (const auto& c : cases) {
        std::vector<std::string> args{"size", design, "--over", "analysis_events", "--threads", "2"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome outcome = batch(args);
        EXPECT_EQ(outcome.status, c.status) << c.options[1] << outcome.err;
        // Compares only the start of the output, which ends before the power figure.
        EXPECT_EQ(outcome.out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(outcome.err, c.err);
    }
}

} // namespace
} // namespace trialsim::batch
