/*
 * Tests the fixed-length text fields of TrialDesign and the default design loader. FixedText<N>
 * keeps at most N characters, padded() returns them blank-filled to N, and text() drops trailing
 * blanks but keeps leading ones. A fresh TrialDesign has zero numbers, blank texts and choices of
 * 1. load_default_design writes texts and choices but leaves numbers, completeness flags and the
 * Haybittle text as they were.
 */
#include <gtest/gtest.h>

#include "design/default_design.h"
#include "design/design_complete.h"
#include "design/trial_design.h"

namespace trialsim {
namespace {

TEST(FixedText, CutsToLengthAndPadsWithBlanks)
{
    FixedText<6> field;
    EXPECT_EQ(field.padded(), "      ");
    // Ten characters cut to six keep both leading blanks, which gives "  1234".
    field.assign("  12345678");
    EXPECT_EQ(field.padded(), "  1234");
    // assign replaces the earlier content rather than appending to it, so only "9" and padding
    // remain.
    field.assign("9");
    EXPECT_EQ(field.padded(), "9     ");
    EXPECT_EQ(field.text(), "9");
}

TEST(FixedText, TextKeepsLeadingBlanks)
{
    FixedText<10> field;
    field.assign(" 0.5 ");
    // Only the trailing blank is dropped, which gives " 0.5".
    EXPECT_EQ(field.text(), " 0.5");
    field.assign("");
    EXPECT_EQ(field.text(), "");
}

TEST(TrialDesign, StartsBlankWithChoicesOneAndFlagsClear)
{
    const TrialDesign d;
    EXPECT_EQ(d.num_analyses, 0);
    EXPECT_EQ(d.seed, 0);
    EXPECT_EQ(d.boundary_b, 0.0f);
    EXPECT_EQ(d.baseline_survival[0], 0.0f);
    EXPECT_EQ(d.boundary_method_choice, 1);
    EXPECT_EQ(d.use_function_choice, 1);
    EXPECT_EQ(d.futility_choice, 1);
    EXPECT_EQ(d.alt_method_choice, 1);
    EXPECT_FALSE(design_complete(d));
    EXPECT_EQ(d.analysis_times_text.padded(), std::string(list_text_length, ' '));
    EXPECT_EQ(d.seed_text.padded(), std::string(16, ' '));
}

TEST(DefaultDesign, WritesTextsAndChoicesButNoNumberOrFlag)
{
    TrialDesign d;
    // These values are set before loading so the checks below can show that the loader leaves them
    // untouched.
    d.num_analyses = 4;
    d.interim_complete = 1;
    d.haybittle_b_text.assign("2.5");
    load_default_design(d);

    EXPECT_EQ(d.num_analyses_text.text(), "9");
    EXPECT_EQ(d.analysis_times_text.text(), "1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5");
    EXPECT_EQ(d.dropout_rates_text.text(), "0.1, 0.1, 0.1, 0.1, 0.1");
    EXPECT_EQ(d.boundary_method_choice, 2);
    EXPECT_EQ(d.use_function_choice, 4);
    EXPECT_EQ(d.alt_method_choice, 1);
    EXPECT_EQ(d.siegmund_b_text.text(), "3");

    // The analysis count and interim flag set earlier survive the loader, even though it wrote the
    // analysis count text "9".
    EXPECT_EQ(d.num_analyses, 4);
    EXPECT_EQ(d.interim_complete, 1);
    EXPECT_EQ(d.statistics_complete, 0);
    EXPECT_EQ(d.haybittle_b_text.text(), "2.5");
    EXPECT_EQ(d.futility_choice, 1);
}

TEST(DefaultDesign, LoadingTwiceEqualsLoadingOnce)
{
    TrialDesign once;
    load_default_design(once);
    TrialDesign twice;
    load_default_design(twice);
    // A second load gives the same texts and choices as one, so loading twice changes nothing
    // further.
    load_default_design(twice);
    EXPECT_EQ(once.cens_treat_survival_text, twice.cens_treat_survival_text);
    EXPECT_EQ(once.analysis_times_text, twice.analysis_times_text);
    EXPECT_EQ(once.boundary_method_choice, twice.boundary_method_choice);
}

} // namespace
} // namespace trialsim
