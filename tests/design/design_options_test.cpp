/*
 * Tests accept_options on the allocation ratio and accrual piece texts, and the sample and group
 * sizes that follow from them. An accepted text returns an empty Acceptance and stores its numbers
 * and the text. A refused one returns the key and the reason and leaves the options as they were.
 * Parameterised suites pair each input with the key and the reason expected, and GroupSizes checks
 * how treatment_group_size splits n by the ratio.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "design/allocation_ratio.h"
#include "design/entry_acceptance.h"
#include "option_texts.h"
#include "design/sample_size.h"
#include "design/trial_design.h"

namespace trialsim {
namespace {

using testing_support::accept_options;

TEST(DesignOptions, LeftEmptyTheyAreCompleteAndChangeNothing)
{
    // A fresh design already counts its options as complete, with a 1:1 ratio.
    TrialDesign design;
    EXPECT_EQ(design.options_complete, 1);
    EXPECT_FALSE(accept_options({}, design));
    EXPECT_EQ(design.options_complete, 1);
    EXPECT_EQ(design.allocation_treatment, 1.0f);
    EXPECT_EQ(design.allocation_control, 1.0f);
    // At 1:1 the allocation ratio is not in use.
    EXPECT_FALSE(uses_allocation_ratio(design));
}

struct RatioCase {
    const char* text;
    float treatment;
    float control;
};

class AllocationRatioAccepted : public ::testing::TestWithParam<RatioCase> {};

TEST_P(AllocationRatioAccepted, StoresBothNumbersAndTheText)
{
    const RatioCase& c = GetParam();
    TrialDesign design;
    // An empty Acceptance means the text was accepted.
    ASSERT_FALSE(accept_options({{"allocation_ratio", c.text}}, design));
    EXPECT_EQ(design.allocation_treatment, c.treatment);
    EXPECT_EQ(design.allocation_control, c.control);
    // The stored text drops trailing blanks only: " 3 : 1 " is kept as " 3 : 1", with its leading
    // blank.
    EXPECT_EQ(design.allocation_ratio_text.text(),
              std::string_view(c.text).substr(0, std::string_view(c.text).find_last_not_of(' ') + 1));
}

// The whole text is kept, so that a design file written from the design
// says what ran.
TEST(DesignOptions, ALongRatioIsKeptWhole)
{
    TrialDesign design;
    // Both numbers carry far more digits than a float holds, yet they parse to 1 and 2.
    const std::string text = "1.000000000000000000000000 : 2.0000000000000000000";
    ASSERT_FALSE(accept_options({{"allocation_ratio", text}}, design));
    EXPECT_EQ(design.allocation_ratio_text.text(), text);
    EXPECT_EQ(design.allocation_control, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Texts, AllocationRatioAccepted,
                         testing::Values(RatioCase{"2:1", 2.0f, 1.0f}, RatioCase{"1:2", 1.0f, 2.0f},
                                         RatioCase{" 3 : 1 ", 3.0f, 1.0f}, RatioCase{"1.5:1", 1.5f, 1.0f},
                                         RatioCase{"1:1", 1.0f, 1.0f}, RatioCase{"100:1", 100.0f, 1.0f},
                                         RatioCase{"0.5:50", 0.5f, 50.0f}));

struct RefusedCase {
    std::map<std::string, std::string> texts;
    const char* key;
    const char* reason;
};

class OptionRefused : public ::testing::TestWithParam<RefusedCase> {};

// A refused option names its key and the reason, and stores nothing: the
// options, their flag included, stay as they were.
TEST_P(OptionRefused, NamesTheKeyAndTheReasonAndStoresNothing)
{
    const RefusedCase& c = GetParam();
    TrialDesign design;
    const Acceptance refused = accept_options(c.texts, design);
    // A non-empty Acceptance is a refusal, and its key points at the catalog entry that refused.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->problem, EntryProblem::not_valid);
    ASSERT_NE(refused->key, nullptr);
    EXPECT_EQ(refused->key->name, c.key);
    EXPECT_EQ(refused->reason, c.reason);
    // These are the defaults of a fresh design, so any of them changing means part of the refused
    // text was stored.
    EXPECT_EQ(design.options_complete, 1);
    EXPECT_EQ(design.allocation_treatment, 1.0f);
    EXPECT_EQ(design.allocation_control, 1.0f);
    EXPECT_TRUE(design.allocation_ratio_text.text().empty());
    EXPECT_TRUE(refused->key->read(design).empty()) << "the refused text is not stored";
}

constexpr const char* not_two_numbers = "the ratio must be two positive numbers, treatment:control";
constexpr const char* no_colon = "the ratio must be treatment:control, e.g. 2:1";
// For example 0.01:1.5 is 1:150, past the bound although both parts lie in the range the report
// shows.
constexpr const char* beyond_bound = "the ratio must be at most 100:1 either way";
// Each part must also fit the report's two decimals, which is why 0.005 and 2000 are refused.
constexpr const char* not_shown = "each part must be from 0.01 to 999.99, as the report shows it";

INSTANTIATE_TEST_SUITE_P(
    Ratios, OptionRefused,
    testing::Values(RefusedCase{{{"allocation_ratio", "2"}}, "allocation_ratio", no_colon},
                    RefusedCase{{{"allocation_ratio", "2,1"}}, "allocation_ratio", no_colon},
                    RefusedCase{{{"allocation_ratio", "0:1"}}, "allocation_ratio", not_two_numbers},
                    RefusedCase{{{"allocation_ratio", "1:-2"}}, "allocation_ratio", not_two_numbers},
                    RefusedCase{{{"allocation_ratio", "2:"}}, "allocation_ratio", not_two_numbers},
                    RefusedCase{{{"allocation_ratio", "a:b"}}, "allocation_ratio", not_two_numbers},
                    RefusedCase{{{"allocation_ratio", "2:1:1"}}, "allocation_ratio", not_two_numbers},
                    RefusedCase{{{"allocation_ratio", "inf:1"}}, "allocation_ratio", not_two_numbers},
                    RefusedCase{{{"allocation_ratio", "nan:1"}}, "allocation_ratio", not_two_numbers},
                    // Exponents are refused as in every other field.
                    RefusedCase{{{"allocation_ratio", "1e-45:1"}}, "allocation_ratio", not_two_numbers},
                    RefusedCase{{{"allocation_ratio", "3e38:3e38"}}, "allocation_ratio", not_two_numbers},
                    RefusedCase{{{"allocation_ratio", "1:1000000"}}, "allocation_ratio", beyond_bound},
                    RefusedCase{{{"allocation_ratio", "101:1"}}, "allocation_ratio", beyond_bound},
                    RefusedCase{{{"allocation_ratio", "0.01:1.5"}}, "allocation_ratio", beyond_bound},
                    // Far apart in full: the quotient is taken in double, not as a float.
                    RefusedCase{{{"allocation_ratio", "300000000000000000000000000000000000000:0.000001"}},
                                "allocation_ratio",
                                beyond_bound},
                    // Within 100:1, but the report would show 0.00 or asterisks.
                    RefusedCase{{{"allocation_ratio", "0.005:0.01"}}, "allocation_ratio", not_shown},
                    RefusedCase{{{"allocation_ratio", "2000:1000"}}, "allocation_ratio", not_shown}));

constexpr const char* one_rate_each = "give one accrual rate for each accrual length";
constexpr const char* lengths_above_zero = "every accrual length must be above 0";
constexpr const char* rates_above_zero = "every accrual rate must be above 0";

// Sets both lists at once, because some refusals depend on how the lengths and rates pair up, and
// the refusal may fall on either key.
RefusedCase accrual(const char* lengths, const char* rates, const char* key, const char* reason)
{
    return {{{"accrual_lengths", lengths}, {"accrual_rates", rates}}, key, reason};
}

// Sample size is the sum of length times rate, so 0.5*3000 + 2.5*40000 = 101500 is over 100000 and
// 0.001*100 = 0.1 is below 1. Twenty-one lengths pass the 20-piece limit, and an empty list of
// lengths against two rates is refused at the rates.
INSTANTIATE_TEST_SUITE_P(AccrualPieces, OptionRefused,
                         testing::Values(accrual("0, 2.5", "50, 300", "accrual_lengths", lengths_above_zero),
                                         accrual("0.5, -1", "50, 300", "accrual_lengths", lengths_above_zero),
                                         accrual("0.5, 2.5", "50, 0", "accrual_rates", rates_above_zero),
                                         accrual("0.5, 2.5", "-50, 300", "accrual_rates", rates_above_zero),
                                         accrual("0.5, 2.5", "50", "accrual_rates", one_rate_each),
                                         accrual("0.5, 2.5", "", "accrual_rates", one_rate_each),
                                         accrual("", "50, 300", "accrual_rates", one_rate_each),
                                         accrual("0.5, x", "50, 300", "accrual_lengths", "the lengths must be numbers"),
                                         accrual("0.5, 2.5", "50, 3e2", "accrual_rates", "the rates must be numbers"),
                                         accrual("1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "", "accrual_lengths",
                                                 "at most 20 accrual pieces allowed"),
                                         accrual("0.5, 2.5", "3000, 40000", "accrual_rates",
                                                 "the sample size (accrual lengths times rates) is above 100000"),
                                         accrual("0.001", "100", "accrual_rates",
                                                 "the sample size (accrual lengths times rates) is below 1")));

TEST(DesignOptions, AccrualPiecesGiveTheSampleSize)
{
    TrialDesign design;
    design.accrual_period = 3.0f;
    design.accrual_rate = 300.0f;
    // One accrual period: 3 * 300 = 900.
    ASSERT_EQ(design_sample_size(design), 900);
    ASSERT_FALSE(accept_options({{"accrual_lengths", "0.5, 2.5"}, {"accrual_rates", "50, 300"}}, design));
    EXPECT_EQ(design.accrual_pieces, 2);
    // The pieces replace the single period: 0.5*50 + 2.5*300 = 25 + 750 = 775.
    EXPECT_EQ(design_sample_size(design), 775);
    // 100000 subjects in all are allowed, as in one period.
    ASSERT_FALSE(accept_options({{"accrual_lengths", "1, 1"}, {"accrual_rates", "30000, 70000"}}, design));
    // 1*30000 + 1*70000 = 100000, the largest size allowed.
    EXPECT_EQ(design_sample_size(design), 100000);
    // Emptied again, the one period counts.
    ASSERT_FALSE(accept_options({}, design));
    // Accepting an empty map clears the pieces, so the single period's 900 applies again.
    EXPECT_EQ(design.accrual_pieces, 0);
    EXPECT_EQ(design_sample_size(design), 900);
}

struct GroupCase {
    int n;
    float treatment;
    float control;
    int treated;
};

class GroupSizes : public ::testing::TestWithParam<GroupCase> {};

// Equal allocation keeps n/2 (truncated) in control; other ratios round the
// treatment group to the nearest whole subject, halves up.
TEST_P(GroupSizes, FollowTheRatio)
{
    const GroupCase& c = GetParam();
    EXPECT_EQ(treatment_group_size(c.n, c.treatment, c.control), c.treated);
}

// For example 7 at 1:1 leaves 3 in control and treats 4, and 1 at 1:1 treats the only subject. At
// 2:1, 901*2/3 = 600.67 and 902*2/3 = 601.33 both round to 601. At 3:1, 5 gives 3.75, rounded to
// 4, and 6 gives 4.5, rounded up to 5; at 1.5:1, 7*0.6 = 4.2 gives 4.
INSTANTIATE_TEST_SUITE_P(Ratios, GroupSizes,
                         testing::Values(GroupCase{900, 1, 1, 450}, GroupCase{7, 1, 1, 4}, GroupCase{1, 1, 1, 1},
                                         GroupCase{7000, 1, 1, 3500}, GroupCase{900, 2, 1, 600},
                                         GroupCase{901, 2, 1, 601}, GroupCase{902, 2, 1, 601},
                                         GroupCase{900, 1, 2, 300}, GroupCase{5, 3, 1, 4}, GroupCase{6, 3, 1, 5},
                                         GroupCase{7, 1.5f, 1, 4}));

} // namespace
} // namespace trialsim
