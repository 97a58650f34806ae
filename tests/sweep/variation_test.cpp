/*
 * Exercises parse_variations, which turns the --vary texts into either a vector of Variation, each
 * holding a key and its values as strings, or one refusal message. The refusal and values helpers
 * unwrap that variant for the tests. The tests pin the exact refusal text for bad keys, steps,
 * ranges, counts and duplicates. They check how ranges are expanded and written, that texts split
 * on '|' are kept as typed, that section prefixes are stripped from keys, and that allocation
 * ratios are read as texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweep/variation.h"

namespace trialsim {
namespace {

// Returns the refusal message, or "(accepted)" when parsing succeeds, so a case expecting a
// refusal fails with a readable value.
std::string refusal(const std::vector<std::string>& arguments)
{
    const auto parsed = parse_variations(arguments);
    const std::string* problem = std::get_if<std::string>(&parsed);
    return problem ? *problem : std::string("(accepted)");
}

// On a refusal it records a failure showing the message and returns an empty list, instead of
// letting std::get throw bad_variant_access.
std::vector<std::string> values(const std::string& argument)
{
    const auto parsed = parse_variations({argument});
    EXPECT_TRUE(std::holds_alternative<std::vector<Variation>>(parsed)) << refusal({argument});
    if (!std::holds_alternative<std::vector<Variation>>(parsed)) return {};
    // Only the first variation is returned; each caller passes a single argument.
    return std::get<std::vector<Variation>>(parsed).front().values;
}

// One refused call: the --vary arguments and the single line expected back.
struct BadVariation {
    std::vector<std::string> arguments;
    std::string line;
};

TEST(Variation, BadVariationsAreRefusedWithOneLineEach)
{
    // The sizes in these cases follow from the texts. 0.000e9 is zero written with an exponent.
    // 1:20001:1 has 20001 values, above the 10000 allowed for one range. 200 accrual rates times
    // 51 seeds is 10200 points, above the 10000 allowed for a sweep. interim_analysis.seed names
    // the same key as seed, so it counts as a second variation.
    const BadVariation cases[] = {
        {{"accrual_rat=1:2:1"},
         "--vary accrual_rat=1:2:1: \"accrual_rat\" is not a design-file key (trialsim-batch default prints "
         "them)"},
        {{"accrual_rate=200:400:0"}, "--vary accrual_rate=200:400:0: the step is 0"},
        {{"accrual_rate=200:400:0.000e9"}, "--vary accrual_rate=200:400:0.000e9: the step is 0"},
        // Exponents beyond an int's range, and steps finer than 12 decimals.
        {{"accrual_period=1:2:1e-2147483648"},
         "--vary accrual_period=1:2:1e-2147483648: the step 1e-2147483648 is finer than the values can show "
         "(12 decimals)"},
        // What was typed is echoed on one line, control characters escaped.
        {{"accrual_rat\ne=1|2"},
         "--vary accrual_rat\\ne=1|2: \"accrual_rat\\ne\" is not a design-file key "
         "(trialsim-batch default prints them)"},
        {{"method=1|\x1b[2J"}, "--vary method=1|\\x1b[2J: method is a choice from 1 to 4, not \"\\x1b[2J\""},
        {{"accrual_period=1:2:1e-13"},
         "--vary accrual_period=1:2:1e-13: the step 1e-13 is finer than the values can show (12 decimals)"},
        {{"accrual_rate=400:200:50"}, "--vary accrual_rate=400:200:50: the step 50 leads away from 200"},
        {{"accrual_rate=200:400:-50"}, "--vary accrual_rate=200:400:-50: the step -50 leads away from 400"},
        {{"accrual_rate=1:20001:1"}, "--vary accrual_rate=1:20001:1: the range has 20001 values, more than 10000"},
        {{"accrual_rate=1:200:1", "seed=1:51:1"}, "--vary seed=1:51:1: the sweep would have more than 10000 points"},
        {{"alt_survival=0.1:0.9:0.1"},
         "--vary alt_survival=0.1:0.9:0.1: alt_survival holds a list, not one number: give its texts "
         "separated by "
         "'|' instead of a range"},
        {{"accrual_rate=a:4:1"}, "--vary accrual_rate=a:4:1: \"a\" is not a number"},
        {{"accrual_rate=1:4"}, "--vary accrual_rate=1:4: a range is FROM:TO:STEP, three numbers"},
        {{"method=1|5"}, "--vary method=1|5: method is a choice from 1 to 4, not \"5\""},
        {{"accrual_rate"},
         "--vary accrual_rate: expected KEY=VALUES, e.g. accrual_rate=200:400:50 or alt_survival='0.9, 0.75, "
         "0|0.9, 0.7, 0'"},
        {{"seed=1|2", "interim_analysis.seed=3"},
         "--vary interim_analysis.seed=3: seed is varied twice; give all its values in one --vary"},
        {{"test_statistics.seed=1"},
         "--vary test_statistics.seed=1: \"test_statistics.seed\" is not a design-file key (trialsim-batch "
         "default "
         "prints them)"},
    };
    for (const BadVariation& bad : cases) EXPECT_EQ(refusal(bad.arguments), bad.line);
}

// Values are written with the decimals of the range itself, so 0.1 steps come out as 0.1, 0.2 and
// 0.3. A negative step counts down, as in 3 to 2 by -0.25.
TEST(Variation, RangesAreWrittenInTheirOwnDecimals)
{
    EXPECT_EQ(values("accrual_rate=200:400:50"), (std::vector<std::string>{"200", "250", "300", "350", "400"}));
    EXPECT_EQ(values("type1_error=0.1:0.3:0.1"), (std::vector<std::string>{"0.1", "0.2", "0.3"}));
    EXPECT_EQ(values("siegmund_b=3:2:-0.25"), (std::vector<std::string>{"3", "2.75", "2.5", "2.25", "2"}));
    EXPECT_EQ(values("seed=-2:1:1"), (std::vector<std::string>{"-2", "-1", "0", "1"}));
    // 200 plus 100 is 300, and the next value, 400, passes 390, so the range stops at 300.
    EXPECT_EQ(values("accrual_rate=200:390:100"), (std::vector<std::string>{"200", "300"})); // TO not reached
    EXPECT_EQ(values("accrual_rate=5:5:1"), (std::vector<std::string>{"5"}));
}

// Only '|' separates values, so the commas inside a list stay within one value.
TEST(Variation, TextsAreTakenAsTyped)
{
    EXPECT_EQ(values("alt_survival=0.9, 0.75, 0|0.9, 0.7, 0"),
              (std::vector<std::string>{"0.9, 0.75, 0", "0.9, 0.7, 0"}));
    EXPECT_EQ(values("interim_analysis.accrual_rate=250"), (std::vector<std::string>{"250"}));
    const auto parsed = parse_variations({"interim_analysis.accrual_rate=250"});
    // The section prefix is dropped from the parsed key, leaving the bare name.
    EXPECT_EQ(std::get<std::vector<Variation>>(parsed).front().key.name, "accrual_rate");
}

// An allocation ratio's colon is its own, not a range's, even for one value.
TEST(Variation, AllocationRatiosAreTextsNotRanges)
{
    // Every colon stays inside the value, so a three-part ratio such as 1:1:1 is not read as
    // FROM:TO:STEP.
    EXPECT_EQ(values("allocation_ratio=1:1|2:1|1:2"), (std::vector<std::string>{"1:1", "2:1", "1:2"}));
    EXPECT_EQ(values("allocation_ratio=2:1"), (std::vector<std::string>{"2:1"}));
    EXPECT_EQ(values("design_options.allocation_ratio=1:1:1"), (std::vector<std::string>{"1:1:1"}));
}

} // namespace
} // namespace trialsim
