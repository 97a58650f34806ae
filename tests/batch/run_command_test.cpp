/*
 * Runs the tool's run command on the default design and on edited copies of it, and checks the
 * report on standard output, the messages and exit status on standard error, and the files written
 * by --output. Each test writes its designs into the fixture's directory; default_design_with
 * swaps given texts in the default design, so each case names only the text it breaks. Designs the
 * file check refuses exit with exit_bad_input and print no report. Designs the engine refuses exit
 * with exit_refused, yet still print the report up to the refusal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch/batch_fixture.h"
#include "batch/command.h"

namespace trialsim::batch {
namespace {

using testing_support::batch;
using testing_support::Outcome;

// Adds nothing to the fixture; it names the suite, and DesignRefusals inherits it to get the same
// design helpers.
class RunCommand : public testing_support::DesignFileFixture {};

TEST_F(RunCommand, DefaultDesignGivesTheWholeReport)
{
    // The design is the text the default command prints, saved as a file, so the run reads the
    // same design a user starts from.
    const Outcome outcome = batch({"run", write_file("d.toml", batch({"default"}).out)});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    std::istringstream lines(outcome.out);
    std::vector<std::string> report;
    for (std::string line; std::getline(lines, line);) report.push_back(line);
    // 39 echo, 10 preparation, 1 subject count, 10 results, then a line and
    // an empty one: under its crossing alternative the first statistic
    // observes more information at the last analysis than its null variance.
    ASSERT_EQ(report.size(), 62u);
    // Index 60 is the line before the closing empty one. 104.41 over 83.61 is about 1.249, which
    // is printed as 25%.
    EXPECT_EQ(report[60], "The observed information of statistic 1 at the last analysis,    104.41, is  25% above its "
                          "null variance,     83.61.");
    // The leading line break proves the note starts a line of its own after whatever standard
    // error held before it.
    EXPECT_NE(outcome.err.find("\ntrialsim-batch run: statistic 1: the mean observed information at the last "
                               "analysis, 104.41, is 25% above its null variance there, 83.61\n"),
              std::string::npos)
        << outcome.err;
    // The seed line opens the report, with the default design's seed of 666 right-aligned in its
    // field.
    EXPECT_EQ(report.front(), "The seed =        666");
    // 900 is the default accrual period of 3 times the default accrual rate of 300.
    EXPECT_NE(outcome.out.find("\nThe total number of subjects simulated =  900\n"), std::string::npos);
    EXPECT_NE(outcome.out.find("---------Result of the 2nd statistic:-----------"), std::string::npos);
    EXPECT_EQ(report.back(), ""); // R11 closes the last statistic's results
    // No report line may end in a blank; empty lines are allowed.
    for (const std::string& line : report) EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
}

TEST_F(RunCommand, OutputFileHoldsTheSameLinesAsCrLfRecords)
{
    const std::string design = write_file("d.toml", batch({"default"}).out);
    const std::string printed = batch({"run", design}).out;
    // The report is saved in the fixture's directory, so the count at the end covers it.
    const std::string saved_path = (directory() / "report.txt").string();
    const Outcome outcome = batch({"run", design, "--output", saved_path});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    // With --output the report goes only to the file, and standard output stays empty.
    EXPECT_EQ(outcome.out, "");
    std::string expected;
    // The expected file is the printed report with each line feed written as a carriage return and
    // a line feed; nothing else changes.
    for (char c : printed) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(read_file(saved_path), expected);
    // The directory must hold just d.toml and report.txt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory()), {}),
              2); // no temporary file left
}

// The number of threads changes nothing in the report; a negative number is
// refused as an option.
TEST_F(RunCommand, ThreadsGiveTheSameReport)
{
    const std::string design = write_file("d.toml", batch({"default"}).out);
    const Outcome default_threads = batch({"run", design});
    ASSERT_EQ(default_threads.status, exit_ok) << default_threads.err;
    // One thread and three threads must each match the run without --threads byte for byte.
    for (const char* threads : {"1", "3"}) {
        const Outcome outcome = batch({"run", design, "--threads", threads});
        ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
        EXPECT_EQ(outcome.out, default_threads.out) << threads << " threads";
    }
    // Only the status is checked: a negative count fails, whatever its message says.
    EXPECT_NE(batch({"run", design, "--threads", "-1"}).status, exit_ok);
}

// One row of the table: the text `from` in the default design is replaced by `to`, and the run
// must fail with the given message.
struct RefusalCase {
    const char* name;
    const char* from;
    const char* to;
    const char* expected_error; // after "<path>: "
};

// Inherits RunCommand's fixture, so each row writes its own edited copy of the default design.
class DesignRefusals : public RunCommand, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DesignRefusals, NameTheFieldAndSimulateNothing)
{
    // An empty `to` deletes the text, which is how MissingRequiredKey removes the seed line.
    const std::string path = default_design_with(GetParam().from, GetParam().to);
    const Outcome outcome = batch({"run", path});
    EXPECT_EQ(outcome.status, exit_bad_input);
    EXPECT_EQ(outcome.out, "");
    // All of standard error is this one line: the path, the section and key in brackets, and the
    // reason, with no seed note before it, unlike the engine's refusals below.
    EXPECT_EQ(outcome.err, path + ": " + GetParam().expected_error + "\n");
}

// Rows that add options put a [design_options] section before [interim_analysis] by replacing that
// heading with the new section followed by the heading again. In TooManySubjects, 3 times 33334 is
// 100002, just above 100000; in TooManySubjectsInPieces, 1 times 1000 plus 2 times 49501 is also
// 100002.
INSTANTIATE_TEST_SUITE_P(
    Table, DesignRefusals,
    ::testing::Values(
        RefusalCase{"IllegalText", "type1_error = '0.05'", "type1_error = '5%'",
                    "[interim_analysis] type1_error: Entries are NOT valid."},
        RefusalCase{"EmptyText", "rho = '0, 1'", "rho = ''", "[test_statistics] rho: Entries are NOT complete."},
        RefusalCase{"MissingRequiredKey", "seed = '666'\n", "", "[interim_analysis] seed: Entries are NOT complete."},
        RefusalCase{"WrongCount", "alt_cutpoints = '1, 3, 8'", "alt_cutpoints = '1, 3'",
                    "[survival_functions] alt_cutpoints: Entries are NOT valid."},
        RefusalCase{"SubDialogField", "siegmund_b = '3'", "siegmund_b = 'b'",
                    "[stop_boundaries] siegmund_b: Entries are NOT valid."},
        RefusalCase{"AboveCapacity", "num_statistics = '2'", "num_statistics = '6'",
                    "[test_statistics] num_statistics: Entries are NOT valid. (at most 5 allowed)"},
        RefusalCase{"IncreasingSurvival", "alt_survival = '0.9, 0.7, 0'", "alt_survival = '0.1, 0.5, 0.9'",
                    "[survival_functions] alt_survival: Entries are NOT valid. (survival must not increase)"},
        RefusalCase{"TypeOneErrorOfOne", "type1_error = '0.05'", "type1_error = '1'",
                    "[interim_analysis] type1_error: Entries are NOT valid. (type I error must be below 1)"},
        RefusalCase{"TooManySubjects", "accrual_rate = '300'", "accrual_rate = '33334'",
                    "[interim_analysis] accrual_rate: the sample size (accrual period times accrual rate) is "
                    "above 100000"},
        RefusalCase{"WrongType", "num_sides = '2'", "num_sides = 2",
                    "[interim_analysis] num_sides: expected a string (the text as typed into the dialog)"},
        RefusalCase{"RatioOfOneNumber", "[interim_analysis]",
                    "[design_options]\nallocation_ratio = '2'\n[interim_analysis]",
                    "[design_options] allocation_ratio: Entries are NOT valid. (the ratio must be "
                    "treatment:control, e.g. 2:1)"},
        RefusalCase{"RatioWithZero", "[interim_analysis]",
                    "[design_options]\nallocation_ratio = '2:0'\n[interim_analysis]",
                    "[design_options] allocation_ratio: Entries are NOT valid. (the ratio must be two positive "
                    "numbers, treatment:control)"},
        // A part is read as every field reads a number: no exponent.
        RefusalCase{"RatioWithAnExponent", "[interim_analysis]",
                    "[design_options]\nallocation_ratio = '1e-45:1'\n[interim_analysis]",
                    "[design_options] allocation_ratio: Entries are NOT valid. (the ratio must be two positive "
                    "numbers, treatment:control)"},
        RefusalCase{"RatioBeyondAHundred", "[interim_analysis]",
                    "[design_options]\nallocation_ratio = '1:1000000'\n[interim_analysis]",
                    "[design_options] allocation_ratio: Entries are NOT valid. (the ratio must be at most 100:1 "
                    "either way)"},
        RefusalCase{"AccrualLengthOfZero", "[interim_analysis]",
                    "[design_options]\naccrual_lengths = '0.5, 0'\naccrual_rates = '50, 300'\n[interim_analysis]",
                    "[design_options] accrual_lengths: Entries are NOT valid. (every accrual length must be above 0)"},
        RefusalCase{"NegativeAccrualRate", "[interim_analysis]",
                    "[design_options]\naccrual_lengths = '0.5, 2.5'\naccrual_rates = '50, -300'\n[interim_analysis]",
                    "[design_options] accrual_rates: Entries are NOT valid. (every accrual rate must be above 0)"},
        RefusalCase{"MorePiecesThanRates", "[interim_analysis]",
                    "[design_options]\naccrual_lengths = '0.5, 2.5'\naccrual_rates = '50'\n[interim_analysis]",
                    "[design_options] accrual_rates: Entries are NOT valid. (give one accrual rate for each accrual "
                    "length)"},
        RefusalCase{"TooManySubjectsInPieces", "[interim_analysis]",
                    "[design_options]\naccrual_lengths = '1, 2'\naccrual_rates = '1000, 49501'\n[interim_analysis]",
                    "[design_options] accrual_rates: Entries are NOT valid. (the sample size (accrual lengths times "
                    "rates) is above 100000)"},
        RefusalCase{"UnknownOption", "[interim_analysis]", "[design_options]\nratio = '2:1'\n[interim_analysis]",
                    "[design_options] ratio: unknown key"}),
    [](const auto& test) { return test.param.name; });

// The design's method is changed from 2 to 3, its Haybittle b is set, and its Siegmund b is
// deleted, so the run passes only if checking skips the fields that method 3 does not read.
TEST_F(RunCommand, FieldsOfOtherMethodsAreNotRequired)
{
    // Method 3 reads only the Haybittle b; the use-function texts may be absent.
    const std::string path = default_design_with("method = 2", "method = 3");
    std::string text = read_file(path);
    // 16 is the length of both searched texts, so each replacement covers exactly the key and its
    // quoted value.
    text.replace(text.find("haybittle_b = ''"), 16, "haybittle_b = '2.5'");
    // Replacing the text with nothing removes the Siegmund b key but leaves its line break as an
    // empty line.
    text.replace(text.find("siegmund_b = '3'"), 16, "");
    const Outcome outcome = batch({"run", write_file("haybittle.toml", text)});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    // The report must reach the line that gives the c from the asymptotic null distribution.
    EXPECT_NE(outcome.out.find("The c based on the asymptotic null distribution:"), std::string::npos);
}

// Control events slow (S(8) = 0.9), treatment events fast (S(1) = 0.01):
// a control subject who drops in at 7 would need a treatment event time
// beyond the longest one the inversion gives, so the run refuses the design.
const std::vector<std::pair<std::string, std::string>> unending_crossover{
    {"baseline_intervals = '2'", "baseline_intervals = '1'"},
    {"baseline_cutpoints = '5, 8'", "baseline_cutpoints = '8'"},
    {"baseline_survival = '0.5, 0'", "baseline_survival = '0.9'"},
    {"alt_intervals = '3'", "alt_intervals = '1'"},
    {"alt_cutpoints = '1, 3, 8'", "alt_cutpoints = '1'"},
    {"alt_survival = '0.9, 0.7, 0'", "alt_survival = '0.01'"},
    {"dropin_points = '5'", "dropin_points = '1'"},
    {"dropin_times = '0, 1, 2, 3, 4'", "dropin_times = '7'"},
    {"dropin_rates = '0.03, 0.03, 0.03, 0.03, 0.03'", "dropin_rates = '1'"},
};

// The engine's refusal as it follows the path on standard error; the drop-in time of 7 is printed
// with six decimals.
constexpr const char* crossover_refusal =
    "Subjects who drop in at 7.000000 need a treatment event time after it, which fewer than one draw in a "
    "million gives; the design is not simulated.";

TEST_F(RunCommand, ARunTheEngineRefusesExitsWithThreeAndStillGivesTheReport)
{
    const std::string path = default_design_with(unending_crossover);
    const Outcome outcome = batch({"run", path});
    EXPECT_EQ(outcome.status, exit_refused);
    // Standard error holds the default seed note, then the path and the refusal, and nothing else.
    EXPECT_EQ(outcome.err, testing_support::default_seed_note(path) + path + ": " + crossover_refusal + "\n");
    // The report still starts with the seed line and ends with the refusal, so the report itself
    // says why it stops.
    EXPECT_TRUE(outcome.out.starts_with("The seed =        666\n")) << outcome.out;
    EXPECT_TRUE(outcome.out.ends_with(" which fewer than one draw in a million gives; the design is not simulated.\n"));

    const std::string saved = (directory() / "report.txt").string();
    const Outcome to_file = batch({"run", path, "--output", saved});
    EXPECT_EQ(to_file.status, exit_refused);
    EXPECT_EQ(to_file.err, outcome.err);
    // In the saved report the refusal ends with a carriage return and line feed, like every saved
    // line.
    EXPECT_NE(read_file(saved).find("the design is not simulated.\r\n"), std::string::npos);
}

// A ratio within its bound that still leaves a group empty at the design's
// sample size (1:100 of 30 subjects gives the treatment group none) is not
// simulated: the run says why and exits with 3, as for every design the run
// refuses.
TEST_F(RunCommand, ARatioThatLeavesAGroupWithoutSubjectsIsNotSimulated)
{
    // Ten subjects a year over the default 3 years gives 30 subjects. The ratio 1:100 lies within
    // the 100:1 bound, so it passes the design check and is refused by the run instead.
    const std::string path = default_design_with(
        {{"accrual_rate = '300'", "accrual_rate = '10'"},
         {"[interim_analysis]", "[design_options]\nallocation_ratio = '1:100'\n[interim_analysis]"}});
    const Outcome outcome = batch({"run", path});
    EXPECT_EQ(outcome.status, exit_refused);
    EXPECT_EQ(outcome.err, testing_support::default_seed_note(path) + path +
                               ": The allocation ratio of the design options leaves a group without subjects at the "
                               "design's sample size; it is not simulated.\n");
    // At 1:20, the treatment share of 30 subjects is 30/21, about 1.4 subjects, and the run goes
    // through.
    const Outcome one_each = batch({"run", default_design_with({{"accrual_rate = '300'", "accrual_rate = '10'"},
                                                                {"[interim_analysis]", "[design_options]\n"
                                                                                       "allocation_ratio = '1:20'\n"
                                                                                       "[interim_analysis]"}})});
    EXPECT_EQ(one_each.status, exit_ok) << one_each.err;
}

// A line break or an escape code in a name or a value the line echoes is
// written as an escape: every refusal stays one line, and a terminal's
// cursor stays where it was.
TEST_F(RunCommand, ControlCharactersInEchoedNamesAreEscaped)
{
    // Replacing the seed with itself writes an unchanged copy of the default design under the
    // fixture.
    const std::string design = default_design_with("seed = '666'", "seed = '666'");
    // A directory named with a line break that is never created, so the --json file beneath it
    // cannot be written.
    const std::string missing = (directory() / "a\nb").string();
    // Each case gives the options to add and the text standard error must start with; the --json
    // case stops at the path, since the system's reason follows it.
    const struct {
        std::vector<std::string> options;
        std::string line;
    } cases[] = {
        {{"--threads", "1\n2"}, "trialsim-batch run: --threads: \"1\\n2\" is not a whole number\n"},
        {{"--stream-from", "x\x1b[2J"},
         "trialsim-batch run: --stream-from: x\\x1b[2J: cannot be read (No such file or "
         "directory)\n"},
        {{"--json", missing + "/r.json"},
         "trialsim-batch run: --json " + (directory() / "a\\nb").string() + "/r.json: "},
    };
    for (const auto& [options, line] : cases) {
        std::vector<std::string> args{"run", design};
        args.insert(args.end(), options.begin(), options.end());
        const Outcome outcome = batch(args);
        EXPECT_EQ(outcome.status, exit_bad_input) << options[0];
        // rfind at position 0 checks that standard error starts with the expected text.
        EXPECT_EQ(outcome.err.rfind(line, 0), 0u) << outcome.err;
        // Exactly one byte below 0x20 may appear, the closing line feed, so the echoed text holds
        // neither a raw line break nor a raw escape byte.
        EXPECT_EQ(std::count_if(outcome.err.begin(), outcome.err.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                  1)
            << outcome.err;
    }
}

TEST_F(RunCommand, ARepeatedDiagnosticLineIsWrittenOnceWithItsCount)
{
    // A smallest variance no statistic reaches: every replicate's last analysis
    // says so, for each of the two statistics.
    const std::string path = default_design_with("variance_min = '0, 0'", "variance_min = '1000, 1000'");
    const Outcome outcome = batch({"run", path});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    // Once the information notes are removed, what is left is the seed note and one line for each
    // statistic. Each line stands for the same message from all 100 replicates of the default
    // design, folded into one line with its count.
    EXPECT_EQ(testing_support::without_information_notes(outcome.err),
              testing_support::default_seed_note(path) +
                  " The           1   th v0 is too large. (repeated 100 times)\n"
                  " The           2   th v0 is too large. (repeated 100 times)\n");
}

TEST_F(RunCommand, MissingDesignFileIsRefused)
{
    const Outcome outcome = batch({"run", "/nonexistent/d.toml"});
    EXPECT_EQ(outcome.status, exit_bad_input);
    // Standard error is the path, what failed, and the system's reason, on one line.
    EXPECT_EQ(outcome.err, "/nonexistent/d.toml: cannot open the file: No such file or directory\n");
}

} // namespace
} // namespace trialsim::batch
