/*
 * Tests accept_category and the per-choice acceptance functions against TextTable, a source that
 * logs every key it is asked for. Cases start from the valid_interim texts and change one entry. A
 * refusal must then name the key reading stopped at, with the problem and the reason. Keys read
 * earlier keep their values, rules turn zero entries into defaults while the typed text stays, and
 * entries past a field's width are refused with both lengths.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "design/design_choices.h"
#include "design/entry_acceptance.h"
#include "design/trial_design.h"

namespace trialsim {
namespace {

/// Texts by key name, as a file or a test gives them; a key without one reads as blank.
class TextTable final : public EntrySource {
public:
    explicit TextTable(std::map<std::string, std::string> texts) : texts_(std::move(texts)) {}

    std::string_view text(const DesignKey& key) override
    {
        // Keys are logged in the order they are read, so the last one logged is where accepting
        // stopped.
        read_.push_back(std::string(key.name));
        const auto found = texts_.find(std::string(key.name));
        // A key with no text gives an empty view, which reads as blank; a found text is a view
        // into texts_, so it lasts as long as the table.
        return found == texts_.end() ? std::string_view{} : std::string_view(found->second);
    }

    std::vector<std::string> read_;

private:
    std::map<std::string, std::string> texts_;
};

// Texts the interim analysis category accepts; each case below changes only what it tests.
const std::map<std::string, std::string> valid_interim{
    {"num_analyses", "3"},   {"analysis_times", "1, 2, 3"}, {"accrual_period", "2"},
    {"accrual_rate", "150"}, {"type1_error", "0.025"},      {"num_sides", "1"},
    {"seed", "-42"},         {"num_simulations", "500"},
};

struct InterimCase {
    const char* name;
    std::map<std::string, std::string> changes;
    EntryProblem problem;
    const char* key;
    const char* reason;
};

class InterimRefusal : public ::testing::TestWithParam<InterimCase> {};

// Each refusal names the key OK was reading and the reason the batch tool
// prints; the dialogs show the same refusal in their message box.
TEST_P(InterimRefusal, NamesTheKeyAndTheReason)
{
    const InterimCase& c = GetParam();
    auto texts = valid_interim;
    // A change replaces the valid text for its key or adds a key.
    for (const auto& [name, text] : c.changes) texts[name] = text;
    TextTable source(texts);
    TrialDesign design;
    const Acceptance refused = accept_category(DesignCategory::interim_analysis, source, design);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->problem, c.problem);
    ASSERT_NE(refused->key, nullptr);
    EXPECT_EQ(refused->key->name, c.key);
    EXPECT_EQ(refused->reason, c.reason);
    EXPECT_EQ(design.interim_complete, 0);
    // Because the log is in reading order, the refused key must be the last one read, so no later
    // key was looked at.
    EXPECT_EQ(source.read_.back(), c.key) << "OK stops at the refused key";
}

// TooManyTimes gives four times for three analyses, and NoSubject makes the sample size 2 * 0.1 =
// 0.2.
INSTANTIATE_TEST_SUITE_P(
    Table, InterimRefusal,
    ::testing::Values(
        InterimCase{"Blank", {{"accrual_period", "   "}}, EntryProblem::not_complete, "accrual_period", ""},
        InterimCase{"Letters", {{"type1_error", "0.o5"}}, EntryProblem::not_valid, "type1_error", ""},
        InterimCase{"TooManyTimes", {{"analysis_times", "1 2 3 4"}}, EntryProblem::not_valid, "analysis_times", ""},
        InterimCase{
            "TooManyAnalyses", {{"num_analyses", "13"}}, EntryProblem::not_valid, "num_analyses", "at most 12 allowed"},
        InterimCase{"DecreasingTimes",
                    {{"analysis_times", "1 3 2"}},
                    EntryProblem::not_valid,
                    "analysis_times",
                    "analysis times must not decrease"},
        InterimCase{"NoSubject",
                    {{"accrual_rate", "0.1"}},
                    EntryProblem::not_valid,
                    "accrual_rate",
                    "the sample size (accrual period times accrual rate) is below 1"},
        InterimCase{"ThreeSides",
                    {{"num_sides", "3"}},
                    EntryProblem::not_valid,
                    "num_sides",
                    "number of sides must be 1 or 2"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(EntryAcceptance, KeysBeforeTheRefusedOneKeepWhatTheyGotAndItStoresNothing)
{
    auto texts = valid_interim;
    // 1.5 is refused as a type one error; accrual_rate is read before type1_error.
    texts["type1_error"] = "1.5";
    TextTable source(texts);
    TrialDesign design;
    design.type1_error = 0.01f;
    ASSERT_TRUE(accept_category(DesignCategory::interim_analysis, source, design));
    EXPECT_EQ(design.accrual_rate, 150.0f);
    EXPECT_EQ(design.accrual_rate_text.text(), "150");
    // The value set before the call stays, and no text is stored for the refused key.
    EXPECT_EQ(design.type1_error, 0.01f);
    EXPECT_EQ(design.type1_error_text.text(), "");
}

TEST(EntryAcceptance, RulesNormaliseAndTheTextStaysAsTyped)
{
    auto texts = valid_interim;
    texts["type1_error"] = "0";
    texts["seed"] = "0";
    texts["num_sides"] = "0";
    TextTable source(texts);
    TrialDesign design;
    ASSERT_FALSE(accept_category(DesignCategory::interim_analysis, source, design));
    // Zero is replaced by a default (0.05 for the error, -123457 for the seed, 2 for the sides),
    // while the text keeps the 0 as typed.
    EXPECT_EQ(design.type1_error, 0.05f);
    EXPECT_EQ(design.type1_error_text.text(), "0");
    EXPECT_EQ(design.seed, -123457);
    EXPECT_EQ(design.num_sides, 2);
    EXPECT_EQ(design.interim_complete, 1);
}

// An entry longer than its entry text used to be read in part (a list cut at
// 60 characters that still read as a list ran silently) and stored cut.
struct LongEntryCase {
    const char* name;
    const char* key;
    std::string text;
    std::string reason; // empty: accepted
};

class LongEntries : public ::testing::TestWithParam<LongEntryCase> {};

TEST_P(LongEntries, AreReadWholeOrRefusedWithTheirLength)
{
    auto texts = valid_interim;
    texts[GetParam().key] = GetParam().text;
    TextTable source(texts);
    TrialDesign design;
    const Acceptance refused = accept_category(DesignCategory::interim_analysis, source, design);
    if (GetParam().reason.empty()) {
        ASSERT_FALSE(refused) << refused->reason;
        const std::string& text = GetParam().text;
        // The stored text is the entry without its trailing blanks.
        EXPECT_EQ(design_key(DesignCategory::interim_analysis, GetParam().key).read(design),
                  text.substr(0, text.find_last_not_of(' ') + 1));
        if (GetParam().name == std::string_view("ListBeyondSixty")) {
            EXPECT_EQ(design.analysis_times[3], 3.5f);
        }
        return;
    }
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->key->name, GetParam().key);
    EXPECT_EQ(refused->reason, GetParam().reason);
    EXPECT_EQ(design.interim_complete, 0);
}

// "1, 2," and 54 blanks fill 59 characters, so "3.5" ends past character 60. 235 or 238 blanks
// plus "1 2 3" make 240 and 243 characters. "0000003" is 7 characters for a 6-wide count, and
// "-000000000000000042" is 19 for a 16-wide seed.
INSTANTIATE_TEST_SUITE_P(
    Table, LongEntries,
    ::testing::Values(
        // The third time's ".5" is beyond character 60: read whole, not as 3.
        LongEntryCase{"ListBeyondSixty", "analysis_times", "1, 2," + std::string(54, ' ') + "3.5", ""},
        LongEntryCase{"ListOfTheWholeWidth", "analysis_times", std::string(235, ' ') + "1 2 3", ""},
        LongEntryCase{"ListBeyondTheWidth", "analysis_times", std::string(238, ' ') + "1 2 3",
                      "only the first 240 characters are read; this entry has 243"},
        LongEntryCase{"TrailingBlanksDoNotCount", "seed", "-42" + std::string(300, ' '), ""},
        LongEntryCase{"CountBeyondItsWidth", "num_analyses", "0000003",
                      "only the first 6 characters are read; "
                      "this entry has 7"},
        LongEntryCase{"SeedBeyondItsWidth", "seed", "-000000000000000042",
                      "only the first 16 characters are read; this entry has 19"}),
    [](const auto& test) { return test.param.name; });

TEST(EntryAcceptance, MethodsThatTakeOneValuePerAnalysisNeedTheAnalysesFirst)
{
    TrialDesign design;
    // Neither method can be completed while num_analyses has not been accepted, so each call is
    // refused with analyses_first.
    for (const int method : {method_error_spending, method_user}) {
        const Acceptance refused = accept_boundary_method(method, design);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->problem, EntryProblem::analyses_first);
        EXPECT_EQ(design.boundary_method, method) << "the method is stored all the same";
    }
    // The Haybittle method needs no values per analysis and is accepted on an empty design.
    EXPECT_FALSE(accept_boundary_method(method_haybittle, design));
}

TEST(EntryAcceptance, SiegmundsBIsReadOnlyForSiegmundsFunction)
{
    TrialDesign design;
    TextTable pocock(std::map<std::string, std::string>{});
    // Pocock's function reads no key at all and completes the boundary entries.
    EXPECT_FALSE(accept_use_function(use_pocock, pocock, design));
    EXPECT_TRUE(pocock.read_.empty());
    EXPECT_EQ(design.boundary_complete, 1);

    TextTable blank_b(std::map<std::string, std::string>{});
    // With no text for siegmund_b the function is refused as not complete, at that key.
    const Acceptance refused = accept_use_function(use_siegmund, blank_b, design);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->problem, EntryProblem::not_complete);
    EXPECT_EQ(refused->key->name, "siegmund_b");
    EXPECT_EQ(design.use_function, use_siegmund) << "the function is stored before b is read";
    EXPECT_EQ(design.boundary_complete, 0);
}

TEST(EntryAcceptance, ErrorsThatMissTheTypeOneErrorAreRefusedAtTheirKey)
{
    TrialDesign design;
    design.num_analyses = 2;
    design.type1_error = 0.05f;
    TextTable source(std::map<std::string, std::string>{{"error_spending", "0.01 0.03"}});
    // The spent errors sum to 0.01 + 0.03 = 0.04, not the type one error of 0.05, so the entry is
    // refused.
    const Acceptance refused = accept_error_spending(source, design);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->key->name, "error_spending");
    EXPECT_EQ(design.cumulative_error[2], 0.04f) << "the running sums stay stored";
}

TEST(EntryAcceptance, OnlyTheChosenWayOfTheAlternativeIsRead)
{
    // Both ways' keys except alt_survival are given, so only the choice that reads alt_survival
    // can fail.
    const std::map<std::string, std::string> curves{
        {"baseline_intervals", "1"}, {"baseline_cutpoints", "5"}, {"baseline_survival", "0.5"},
        {"alt_intervals", "1"},      {"alt_cutpoints", "5"},      {"hazard_ratios", "0.7"},
    };
    TrialDesign design;
    TextTable by_ratios(curves);
    // Choosing hazard ratios stores the ratio and sets alt_method to 2.
    EXPECT_FALSE(accept_survival_functions(alternative_by_hazard_ratios, by_ratios, design));
    EXPECT_EQ(design.hazard_ratios[1], 0.7f);
    EXPECT_EQ(design.alt_method, 2.0f);

    TextTable by_probabilities(curves);
    // Choosing probabilities reads alt_survival, which has no text, and is refused there, while
    // the choice itself stays stored.
    const Acceptance refused = accept_survival_functions(alternative_by_probabilities, by_probabilities, design);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->key->name, "alt_survival");
    EXPECT_EQ(design.alt_method_choice, alternative_by_probabilities);
}

} // namespace
} // namespace trialsim
