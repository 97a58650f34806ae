/*
 * Tests of the design-file reader and writer. parse_design_file turns TOML text into contents
 * whose entries pair a DesignKey with the text typed into a dialog; integer settings are kept
 * apart and read through choice_for. A failure comes back in problem, and describe turns it into
 * one line that starts with the file's name. The round trips write a design with write_design_file
 * and parse it back. Each entry's field->write then fills a blank TrialDesign, and every key's
 * read is compared with the original's. read_design_file is checked only on a path that cannot be
 * opened.
 */
#include <gtest/gtest.h>

#include "design/default_design.h"
#include "design/trial_design.h"
#include "design_files/design_file.h"

namespace trialsim {
namespace {

TEST(DesignFile, ReadsTextsAndChoicesBySectionAndKey)
{
    // Text keys are TOML strings and choice keys are bare integers, as the problem cases below
    // require. siegmund_b's value keeps its leading space on purpose.
    const auto reading = parse_design_file(R"(
[interim_analysis]
num_analyses = "3"
analysis_times = "1, 1.5, 2"

[stop_boundaries]
method = 2
use_function = 4
siegmund_b = " 3"

[survival_functions]
alt_method = 2
)");
    ASSERT_FALSE(reading.problem) << reading.problem->message;
    const DesignFileContents& contents = reading.contents;
    // Only the three string values become entries; the three integer choices are not counted here.
    ASSERT_EQ(contents.entries.size(), 3u);
    const auto* times = find_design_key(DesignCategory::interim_analysis, "analysis_times");
    ASSERT_NE(contents.text_for(*times), nullptr);
    EXPECT_EQ(*contents.text_for(*times), "1, 1.5, 2");
    // The leading space comes back, so texts are kept exactly as typed, not trimmed.
    EXPECT_EQ(*contents.text_for(*find_design_key(DesignCategory::stop_boundaries, "siegmund_b")), " 3");
    EXPECT_EQ(contents.choice_for(*find_choice_key(DesignCategory::stop_boundaries, "method")), 2);
    EXPECT_EQ(contents.choice_for(*find_choice_key(DesignCategory::stop_boundaries, "use_function")), 4);
    // futility is absent from the file, so choice_for gives an empty result that converts to
    // false, not a default.
    EXPECT_FALSE(contents.choice_for(*find_choice_key(DesignCategory::stop_boundaries, "futility")));
    EXPECT_EQ(contents.choice_for(*find_choice_key(DesignCategory::survival_functions, "alt_method")), 2);
}

// One bad file text and the single line describe must make of its problem.
struct ProblemCase {
    const char* name;
    const char* text;
    const char* expected; // the line the batch tool prints for file "d.toml"
};

class DesignFileProblems : public ::testing::TestWithParam<ProblemCase> {};

// describe puts the file name first, then the section and key where the problem has them, then the
// message.
TEST_P(DesignFileProblems, NameFileSectionKeyAndMessage)
{
    const auto reading = parse_design_file(GetParam().text);
    ASSERT_TRUE(reading.problem);
    // describe is compared without a line end; the batch tool adds its own.
    EXPECT_EQ(describe("d.toml", *reading.problem), GetParam().expected);
}

// A key is reported as unknown in the section it was written in, even when another section has it,
// as rho shows. A number where text belongs, and text where a choice belongs, are wrong kinds; a
// choice of the right kind outside its range gets its own message. TOML syntax errors come through
// with line and column.
INSTANTIATE_TEST_SUITE_P(
    Table, DesignFileProblems,
    ::testing::Values(
        ProblemCase{"UnknownSection", "[interim]\nseed = \"1\"\n", "d.toml: [interim]: unknown section"},
        ProblemCase{"UnknownKey", "[interim_analysis]\nseeds = \"1\"\n",
                    "d.toml: [interim_analysis] seeds: unknown key"},
        ProblemCase{"KeyOfAnotherSection", "[interim_analysis]\nrho = \"0\"\n",
                    "d.toml: [interim_analysis] rho: unknown key"},
        ProblemCase{"NumberForText", "[interim_analysis]\nnum_analyses = 9\n",
                    "d.toml: [interim_analysis] num_analyses: expected a string (the text as typed into the dialog)"},
        ProblemCase{"TextForChoice", "[stop_boundaries]\nmethod = \"2\"\n",
                    "d.toml: [stop_boundaries] method: expected an integer from 1 to 4"},
        ProblemCase{"ChoiceOutOfRange", "[survival_functions]\nalt_method = 3\n",
                    "d.toml: [survival_functions] alt_method: must be an integer from 1 to 2"},
        ProblemCase{"ValueOutsideSection", "seed = \"1\"\n", "d.toml: seed: a key outside every section"},
        // A key of the file is echoed on one line, its control characters escaped.
        ProblemCase{"KeyWithLineBreak", "[interim_analysis]\n\"se\\ned\\u001b\" = \"1\"\n",
                    "d.toml: [interim_analysis] se\\ned\\x1b: unknown key"},
        ProblemCase{"NotToml", "[interim_analysis\n",
                    "d.toml:1:18: Error while parsing table header: expected ']', saw '\\n'"}),
    [](const auto& test) { return test.param.name; });

// The default design must survive a write and a parse with every text unchanged and its four
// choices intact.
TEST(DesignFile, WrittenDefaultDesignReadsBackToTheSameTexts)
{
    TrialDesign design;
    load_default_design(design);
    const auto reading = parse_design_file(write_design_file(design));
    ASSERT_FALSE(reading.problem) << reading.problem->message;
    TrialDesign read_back;
    // entry.field is the DesignKey the entry was matched to. Writing its text into a blank
    // TrialDesign rebuilds the design from the file alone.
    for (const DesignFileEntry& entry : reading.contents.entries) entry.field->write(read_back, entry.text);
    // design_keys() lists every text key, so a key the writer dropped leaves read_back's field
    // blank and fails here, named by field.name.
    for (const DesignKey& field : design_keys()) EXPECT_EQ(field.read(read_back), field.read(design)) << field.name;
    // These four values are the default design's choices as written: method 2, use_function 4,
    // futility 1, alt_method 1.
    EXPECT_EQ(reading.contents.choice_for(*find_choice_key(DesignCategory::stop_boundaries, "method")), 2);
    EXPECT_EQ(reading.contents.choice_for(*find_choice_key(DesignCategory::stop_boundaries, "use_function")), 4);
    EXPECT_EQ(reading.contents.choice_for(*find_choice_key(DesignCategory::stop_boundaries, "futility")), 1);
    EXPECT_EQ(reading.contents.choice_for(*find_choice_key(DesignCategory::survival_functions, "alt_method")), 1);
}

// A design without options is written without their section; with them, the
// section holds the options used and reads back to the same texts.
TEST(DesignFile, OptionsAreWrittenOnlyWhenUsed)
{
    TrialDesign design;
    load_default_design(design);
    // Neither the section header nor any key of it may appear while the default design has no
    // options.
    EXPECT_EQ(write_design_file(design).find("design_options"), std::string::npos);
    EXPECT_EQ(write_design_file(design).find("allocation_ratio"), std::string::npos);

    // Giving three option texts a value makes the section appear.
    design.allocation_ratio_text.assign("2:1");
    design.accrual_lengths_text.assign("0.5, 2.5");
    design.accrual_rates_text.assign("50, 300");
    const std::string text = write_design_file(design);
    // One search checks the order, the blank line before the header, and the single-quoted literal
    // strings that hold each text as typed.
    EXPECT_NE(text.find("\n[design_options]\nallocation_ratio = '2:1'\naccrual_lengths = '0.5, 2.5'\n"
                        "accrual_rates = '50, 300'\n"),
              std::string::npos)
        << text;
    // The same round trip as for the default design, now with the options section present.
    const auto reading = parse_design_file(text);
    ASSERT_FALSE(reading.problem) << reading.problem->message;
    TrialDesign read_back;
    for (const DesignFileEntry& entry : reading.contents.entries) entry.field->write(read_back, entry.text);
    for (const DesignKey& field : design_keys()) EXPECT_EQ(field.read(read_back), field.read(design)) << field.name;

    // Emptying one option drops that key alone, because an empty text counts as unused.
    design.allocation_ratio_text.assign("");
    EXPECT_EQ(write_design_file(design).find("allocation_ratio"), std::string::npos) << "an emptied option";
}

TEST(DesignFile, MissingFileIsAProblemNotACrash)
{
    // A path that cannot exist: the failure to open it must come back through problem.
    const auto reading = read_design_file("/nonexistent/design.toml");
    ASSERT_TRUE(reading.problem);
    // The message ends with the system's description of the failed open.
    EXPECT_EQ(describe("/nonexistent/design.toml", *reading.problem),
              "/nonexistent/design.toml: cannot open the file: No such file or directory");
}

} // namespace
} // namespace trialsim
