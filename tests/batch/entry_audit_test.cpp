// Entries that used to run as something other than what they say: replaced
// (a hazard ratio of 0 ran as 1), cut (a list beyond 60 characters), or a
// seed whose random stream is its neighbours'. Run on the batch tool.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <string>

#include "batch/batch_fixture.h"
#include "batch/command.h"
#include "files/scratch_directory.h"

namespace trialsim::batch {
namespace {

using testing_support::batch;
using testing_support::Outcome;
using testing_support::TextChanges;

// Gives the audit tests a suite name of their own on top of DesignFileFixture, whose members the
// tests below call.
class EntryAudit : public testing_support::DesignFileFixture {};

// One entry the tool must refuse: the text changes that produce it, and the message that names it.
struct RefusedEntry {
    const char* name;
    TextChanges changes;
    const char* expected_error; // after "<path>: "
};

class RefusedEntries : public EntryAudit, public ::testing::WithParamInterface<RefusedEntry> {};

// A refused entry must stop the run before any simulation: nothing on standard output,
// exit_bad_input, and one line naming the file, section, key and reason.
TEST_P(RefusedEntries, NameTheKeyAndTheReasonAndSimulateNothing)
{
    // The result is the path of a design file made from the default one with this row's changes
    // applied; the expected message starts with that path.
    const std::string path = default_design_with(GetParam().changes);
    const Outcome outcome = batch({"run", path});
    EXPECT_EQ(outcome.status, exit_bad_input);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, path + ": " + GetParam().expected_error + "\n");
}

// Both changes go together: alt_method moves from 1 to 2, and the default design's empty
// hazard_ratios is filled with the given list.
const TextChanges by_hazard_ratios(const char* ratios)
{
    return {{"alt_method = 1", "alt_method = 2"},
            {"hazard_ratios = ''", std::string("hazard_ratios = '") + ratios + "'"}};
}

// ListBeyondItsWidth puts 240 spaces in front of the default analysis_times text, which is 33
// characters long; the result is 273, against a limit of 240. SeedBeyondItsWidth pads 666 with
// fourteen zeros to 17 characters, against a limit of 16.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedEntries,
    ::testing::Values(
        RefusedEntry{"HazardRatioZero", by_hazard_ratios("1, 0, 1"),
                     "[survival_functions] hazard_ratios: Entries are NOT valid. (hazard ratios must be at least "
                     "0.000001)"},
        RefusedEntry{"NegativeHazardRatio", by_hazard_ratios("1, -0.6, 1"),
                     "[survival_functions] hazard_ratios: Entries are NOT valid. (hazard ratios must be at least "
                     "0.000001)"},
        RefusedEntry{"NegativeLastSurvival",
                     {{"baseline_survival = '0.5, 0'", "baseline_survival = '0.5, -0.1'"}},
                     "[survival_functions] baseline_survival: Entries are NOT valid. (survival must lie between 0 "
                     "and 1)"},
        RefusedEntry{"NegativeLastCutpoint",
                     {{"baseline_cutpoints = '5, 8'", "baseline_cutpoints = '5, -8'"}},
                     "[survival_functions] baseline_cutpoints: Entries are NOT valid. (cutpoints must increase from "
                     "0)"},
        RefusedEntry{"ListBeyondItsWidth",
                     {{"analysis_times = '", "analysis_times = '" + std::string(240, ' ')}},
                     "[interim_analysis] analysis_times: Entries are NOT valid. (only the first 240 characters are "
                     "read; this entry has 273)"},
        RefusedEntry{"SeedBeyondItsWidth",
                     {{"seed = '666'", "seed = '00000000000000666'"}},
                     "[interim_analysis] seed: Entries are NOT valid. (only the first 16 characters are read; this "
                     "entry has 17)"}),
    [](const auto& test) { return test.param.name; });

// The list the R package used to write for c(4, 4, 4, 150) / 12, 74
// characters: cut at 60 it still read as four lengths, the last 12.
TEST_F(EntryAudit, AListBeyondSixtyCharactersRunsWhole)
{
    // The interim_analysis header is replaced by a design_options section followed by that same
    // header, which inserts the options ahead of it. The four lengths sum to about 13.5, and 4050
    // is 300 times 13.5.
    const std::string path = default_design_with(
        "[interim_analysis]", "[design_options]\naccrual_lengths = '0.333333333333333, 0.333333333333333, "
                              "0.333333333333333, 12.5'\naccrual_rates = '300, 300, 300, 300'\n[interim_analysis]");
    // The results file goes into the fixture's directory, so the run can write it and the test can
    // read it back.
    const std::string json = (directory() / "r.json").string();
    const Outcome outcome = batch({"run", path, "--json", json});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    EXPECT_EQ(nlohmann::json::parse(read_file(json))["sample_size"], 4050);
}

// Lists up to the capacity: 20 cutpoints and survival values of 4
// significant digits, 12 event counts; saved whole in the results' design.
TEST_F(EntryAudit, ListsUpToTheCapacityRunAndAreKeptWhole)
{
    // The cutpoints run from 1.125 to 20.125.
    std::string cutpoints;
    std::string survival;
    for (int i = 1; i <= 20; ++i) {
        cutpoints += (i > 1 ? ", " : "") + std::to_string(i) + ".125";
        std::array<char, 8> value{};
        // For i = 1 this gives 9999 - 450 = 9549, printed as 0.9549. For i = 20 it gives 999,
        // which %04d pads to 0.0999. Eight bytes hold the six characters and the terminator.
        std::snprintf(value.data(), value.size(), "0.%04d", 9999 - 450 * i); // 0.9549 down to 0.0999
        survival += (i > 1 ? ", " : "") + std::string(value.data());
    }
    const std::string counts = "1000, 1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080, 1090, 1100, 1110";
    const std::string times = "1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5";
    // Each list is longer than 60 characters, so the test would catch any cut at that width.
    ASSERT_GT(cutpoints.size(), 60u);
    ASSERT_GT(survival.size(), 60u);
    ASSERT_GT(counts.size(), 60u);
    // The changes keep the design consistent: 12 analyses match 12 times and 12 event counts, and
    // 20 baseline intervals match 20 cutpoints and 20 survival values.
    const std::string path = default_design_with(
        {{"num_analyses = '9'", "num_analyses = '12'"},
         {"accrual_rate = '300'", "accrual_rate = '400'"},
         {"analysis_times = '1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5'", "analysis_times = '" + times + "'"},
         {"baseline_intervals = '2'", "baseline_intervals = '20'"},
         {"baseline_cutpoints = '5, 8'", "baseline_cutpoints = '" + cutpoints + "'"},
         {"baseline_survival = '0.5, 0'", "baseline_survival = '" + survival + "'"},
         {"alt_cutpoints = '1, 3, 8'", "alt_cutpoints = '1, 3, 20.2'"},
         {"[interim_analysis]", "[design_options]\nanalysis_events = '" + counts + "'\n[interim_analysis]"}});
    const std::string json = (directory() / "r.json").string();
    const Outcome outcome = batch({"run", path, "--json", json});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    // The results file repeats the design's texts. Comparing them with the inputs shows that none
    // was shortened on the way.
    const nlohmann::json design = nlohmann::json::parse(read_file(json))["design"];
    EXPECT_EQ(design["survival_functions"]["baseline_cutpoints"], cutpoints);
    EXPECT_EQ(design["survival_functions"]["baseline_survival"], survival);
    EXPECT_EQ(design["design_options"]["analysis_events"], counts);
}

// One seed, and the note the run must print about it.
struct SeedCase {
    const char* name;
    const char* seed;
    const char* note; // after "<path>: ", empty: none
};

class SeedNotes : public EntryAudit, public ::testing::WithParamInterface<SeedCase> {};

TEST_P(SeedNotes, NameASeedThatSharesItsStreamOnStandardError)
{
    // Only the seed differs from the default design.
    const std::string path = default_design_with("seed = '666'", std::string("seed = '") + GetParam().seed + "'");
    const Outcome outcome = batch({"run", path, "--threads", "1"});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    const std::string note = GetParam().note;
    // without_information_notes removes the notes unrelated to the seed. What remains must be the
    // seed note with the path in front, or nothing when the row's note is empty.
    EXPECT_EQ(testing_support::without_information_notes(outcome.err), note.empty() ? "" : path + ": " + note + "\n");
}

// BuiltInSeed shows that the typed seed 0 is reported as -123457. OwnStreamsOnBothSides names two
// nearest seeds, one below and one above the shared range, each one step from it. The last two
// rows expect no note.
INSTANTIATE_TEST_SUITE_P(
    Table, SeedNotes,
    ::testing::Values(
        SeedCase{"DefaultSeed", "666",
                 "seed 666 draws the same random numbers as seeds 664 to 680 (the generator starts from 161803392 "
                 "minus the seed's magnitude in single precision); the nearest seed with a stream of its own is "
                 "128248962"},
        SeedCase{"NeighboursOfTheIssue", "20240602",
                 "seed 20240602 draws the same random numbers as seeds 20240600 to 20240616 (the generator starts "
                 "from 161803392 minus the seed's magnitude in single precision); the nearest seed with a stream of "
                 "its own is 128248962"},
        SeedCase{"BuiltInSeed", "0",
                 "seed -123457 draws the same random numbers as seeds -123448 to -123464 (the generator starts from "
                 "161803392 minus the seed's magnitude in single precision); the nearest seed with a stream of its "
                 "own is -128248962"},
        SeedCase{"OwnStreamsOnBothSides", "145026175",
                 "seed 145026175 draws the same random numbers as seeds 145026175 to 145026176 (the generator starts "
                 "from 161803392 minus the seed's magnitude in single precision); the nearest seeds with a stream of "
                 "their own are 145026174 and 145026177"},
        SeedCase{"StreamOfItsOwn", "150000000", ""}, SeedCase{"NegativeStreamOfItsOwn", "-128248962", ""}),
    [](const auto& test) { return test.param.name; });

// Seeds of one run draw the same numbers: their reports are the same but for the seed's line.
TEST_F(EntryAudit, SeedsOfOneRunGiveTheSameReport)
{
    // The report's first line, the one showing the seed, is dropped by starting at the first line
    // end; the rest must match.
    const auto report_of = [this](const std::string& seed) {
        const Outcome outcome = batch({"run", default_design_with("seed = '666'", "seed = '" + seed + "'")});
        return outcome.out.substr(outcome.out.find('\n'));
    };
    // According to these expectations, 12345 and 12346 share a stream, while 12343 does not.
    EXPECT_EQ(report_of("12345"), report_of("12346"));
    EXPECT_NE(report_of("12345"), report_of("12343"));
}

// A run that goes on with another run's stream does not start from its seed.
TEST_F(EntryAudit, AContinuedStreamHasNoSeedNote)
{
    // Replacing the seed with itself leaves the default design unchanged, and a fresh run of seed
    // 666 prints a note, as the DefaultSeed row shows.
    const std::string path = default_design_with("seed = '666'", "seed = '666'");
    const std::string json = (directory() / "first.json").string();
    // The first run writes its results, including its stream, to first.json.
    ASSERT_EQ(batch({"run", path, "--json", json}).status, exit_ok);
    // This second run continues from the stream saved by the first run, so it must print no seed
    // note. Only information notes may reach standard error.
    const Outcome continued = batch({"run", path, "--stream-from", json});
    ASSERT_EQ(continued.status, exit_ok) << continued.err;
    EXPECT_EQ(testing_support::without_information_notes(continued.err), "");
}

} // namespace
} // namespace trialsim::batch
