/*
 * Checks the lines that results_lines writes into a report against hand-written text. These are
 * the boundary lines (the Haybittle c, null variances, variance range), the subject count, the run
 * messages, and the whole block that write_results writes. The Results fixture holds the default
 * design, the rejection counts and the summed stopping times per statistic, both indexed from 1.
 * Its results() writes them into a fresh report. Power is rejections over simulations, its s. d.
 * is sqrt(p(1 - p) / n), and the average stopping time is the time sum over n, as the independent
 * computation below confirms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "design/trial_design.h"
#include "report/results_lines.h"
#include "report/simulation_report.h"
#include "report_test_support.h"

namespace trialsim {
namespace {

using testing::blank_report;
using testing::confirmed_default_design;
using testing::set_values;
using testing::written_lines;

// The expected texts are written by hand from the line layouts.

TEST(BoundaryLines, HaybittleFinalBoundary)
{
    auto report = blank_report();
    // Statistic 2 with c = 2.3456 gives "  2th" and 2.35 in two decimals.
    write_haybittle_lines(*report, 2, 2.3456f);
    EXPECT_EQ(written_lines(*report), (std::vector<std::string>{"The c based on the asymptotic null distribution:",
                                                                "  for the   2th stat is  2.35"}));
}

TEST(BoundaryLines, NullVarianceHeadingsTakeTheirSuffix)
{
    auto report = blank_report();
    AnalysisArray variances{};
    variances[1] = 1.0f;
    // Each call writes a heading and a value line, so five calls give ten lines, with the headings
    // at even indices.
    for (int i = 1; i <= 5; ++i) write_null_variance_lines(*report, i, 1, variances);
    const auto lines = written_lines(*report);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "The variances of the  1st statistic under the null are:");
    EXPECT_EQ(lines[2], "The variances of the  2nd statistic under the null are:");
    EXPECT_EQ(lines[4], "The variances of the  3rd statistic under the null are:");
    EXPECT_EQ(lines[6], "The variances of the  4th statistic under the null are:");
    EXPECT_EQ(lines[8], "The variances of the  5th statistic under the null are:");
}

// K = 1: one value on the variance line, and no variance-range lines at all.
TEST(BoundaryLines, SingleAnalysisWritesOneVarianceAndNoRange)
{
    auto report = blank_report();
    AnalysisArray variances{};
    variances[1] = 56.25f;
    variances[2] = 99.0f; // beyond K: must not show
    write_null_variance_lines(*report, 1, 1, variances);
    // With one analysis, the range call writes nothing, so the report holds only the heading and
    // one value line.
    write_variance_range_lines(*report, 1, 28.125f, 56.25f);
    const auto lines = written_lines(*report);
    ASSERT_EQ(lines.size(), 2u);
    // The store keeps the blanks after 56.25 that written_lines trims, which shows that only one
    // field was written.
    EXPECT_EQ(testing::padded_line(*report, 2).substr(0, 12), "  56.25     ");
}

// The variances of large trials pass 9999.99: their fields widen, the
// others keep seven columns.
TEST(BoundaryLines, VariancesTooWideForSevenColumnsGetWiderFields)
{
    auto report = blank_report();
    AnalysisArray variances{};
    set_values(variances, 1, {9999.99f, 10000.0f, 123456.0f, 5.0f});
    write_null_variance_lines(*report, 3, 4, variances);
    // 9999.99 fills its seven columns exactly. 10000.00 and 123456.00 take only the extra columns
    // they need, and 5.00 keeps its seven.
    EXPECT_EQ(report_line(*report, 2), "9999.99  10000.00  123456.00     5.00");
}

TEST(BoundaryLines, VarianceRangeHeadingJoinsItsTwoTexts)
{
    auto report = blank_report();
    write_variance_range_lines(*report, 9, 11.5f, 230.75f);
    // The two texts are joined with nothing between them, hence "allowablevariance".
    EXPECT_EQ(written_lines(*report),
              (std::vector<std::string>{" The smallest variance needed and the maximum allowablevariance are:",
                                        "  11.50   230.75"}));
}

TEST(SubjectCount, FiveColumnsOrAsManyAsTheCountNeeds)
{
    auto report = blank_report();
    write_subject_count(*report, 900);
    write_subject_count(*report, 99999);
    write_subject_count(*report, 100000);
    // The count field has five columns: 900 is padded to "  900", 99999 fills it, and 100000
    // widens it to six columns with no blank after "=".
    EXPECT_EQ(written_lines(*report), (std::vector<std::string>{"The total number of subjects simulated =  900",
                                                                "The total number of subjects simulated =99999",
                                                                "The total number of subjects simulated =100000"}));
}

TEST(MessageLines, RunMessagesReadExactly)
{
    auto report = blank_report();
    write_b_too_small(*report);
    write_siegmund_b_reset(*report);
    write_siegmund_b_increase(*report);
    write_no_entry_lines(*report, 0.5f, 12);
    EXPECT_EQ(written_lines(*report),
              (std::vector<std::string>{"b is too small.  I will increase b by 0.1", "  b is set to 3.",
                                        "  The present b is too small.", "  I will increase b by 0.1.",
                                        " no life enters before  0.5000000", " no. of simulation=          12"}));
    // The blank that ends " The present b is too small. " is part of the text.
    EXPECT_EQ(testing::padded_line(*report, 3).substr(0, 31), "  The present b is too small.  ");
}

class Results : public ::testing::Test {
protected:
    TrialDesign design = confirmed_default_design();
    RejectionCounts rejections{};
    StatisticArray stop_times{};

    // The simulation count is passed apart from design.num_simulations, and it is the divisor for
    // power and stopping time.
    std::vector<std::string> results(int num_simulations)
    {
        auto report = blank_report();
        write_results(*report, design, rejections, stop_times, num_simulations);
        return written_lines(*report);
    }
};

// sqrt(0.63 * 0.37 / 100) = 0.0482804...; 312.5 / 100 = 3.125 (exact in binary).
TEST_F(Results, OneStatisticUseFunctionWithoutFutilityIsEightLines)
{
    design.num_statistics = 1;
    rejections[1] = 37;
    stop_times[1] = 312.5f;
    EXPECT_EQ(results(100), (std::vector<std::string>{"The number of simulations =      100", "",
                                                      "The results of simulation for method: 2", "",
                                                      "---------Result of the 1st statistic:-----------",
                                                      "rho = 0.0   tau = 0.0    power =0.3700   s. d. = 0.04828",
                                                      "The average stopping time =  3.125", ""}));
}

// Power, its standard error and the mean stopping time against a double
// precision computation; single precision agrees to far below the printed
// last digit for these cases (none lies near a rounding boundary).
TEST_F(Results, PowerLineAgainstIndependentComputation)
{
    struct Case {
        int rejected;
        int nsim;
        float time_sum;
    };
    // For 1 of 3: p = 0.3333, s. d. = sqrt(0.6667 × 0.3333 / 3) = 0.27217, and the time is 7 / 3 =
    // 2.333. The cases vary the count to check that division uses the count passed in.
    for (const Case c : {Case{1, 3, 7.0f}, Case{250, 1000, 2345.0f}, Case{999, 1000, 4999.0f}, Case{17, 23, 40.0f}}) {
        design.num_statistics = 1;
        rejections[1] = c.rejected;
        stop_times[1] = c.time_sum;
        const double p = static_cast<double>(c.rejected) / c.nsim;
        char power_line[128];
        std::snprintf(power_line, sizeof power_line, "rho = 0.0   tau = 0.0    power =%6.4f   s. d. = %7.5f", p,
                      std::sqrt((1.0 - p) * p / c.nsim));
        char time_line[64];
        std::snprintf(time_line, sizeof time_line, "The average stopping time = %6.3f",
                      static_cast<double>(c.time_sum) / c.nsim);
        const auto lines = results(c.nsim);
        EXPECT_EQ(lines[5], power_line) << c.rejected << "/" << c.nsim;
        EXPECT_EQ(lines[6], time_line) << c.rejected << "/" << c.nsim;
    }
}

TEST_F(Results, PowerZeroAndOneHaveZeroStandardError)
{
    rejections[1] = 0;
    rejections[2] = 100;
    // The default design has two statistics. Each statistic block is four lines starting at index
    // 4, so statistic 2's power line is at index 9.
    const auto lines = results(100);
    EXPECT_EQ(lines[5], "rho = 0.0   tau = 0.0    power =0.0000   s. d. = 0.00000");
    EXPECT_EQ(lines[9], "rho = 1.0   tau = 0.0    power =1.0000   s. d. = 0.00000");
}

TEST_F(Results, FiveStatisticsHeadings)
{
    design.num_statistics = 5;
    set_values(design.rho, 1, {0.0f, 1.0f, 0.0f, 1.0f, 0.5f});
    set_values(design.tau, 1, {0.0f, 0.0f, 1.0f, 1.0f, 0.5f});
    const auto lines = results(10);
    // Four header lines, then per statistic a heading, a power line, a time line and a blank.
    ASSERT_EQ(lines.size(), 4u + 5u * 4u);
    EXPECT_EQ(lines[4], "---------Result of the 1st statistic:-----------");
    EXPECT_EQ(lines[8], "---------Result of the 2nd statistic:-----------");
    EXPECT_EQ(lines[12], "---------Result of the 3rd statistic:-----------");
    // From the fourth statistic on, the heading has one more blank before the ordinal than the
    // first three.
    EXPECT_EQ(lines[16], "---------Result of the  4th statistic:-----------");
    EXPECT_EQ(lines[20], "---------Result of the  5th statistic:-----------");
    EXPECT_EQ(lines[21], "rho = 0.5   tau = 0.5    power =0.0000   s. d. = 0.00000");
}

TEST_F(Results, SludWeiErrorsOfTwelveAnalyses)
{
    design.boundary_method = 1;
    design.num_analyses = 12;
    design.num_statistics = 1;
    design.cumulative_error[0] = 0.0f;
    // e(k) = 0.0005 k, so the sums are 0.0005 k (k + 1) / 2; the float
    // differences stay within 1e-7 of e(k), far from a printed digit's edge.
    for (int k = 1; k <= 12; ++k) design.cumulative_error[static_cast<std::size_t>(k)] = 0.00025f * k * (k + 1);
    const auto lines = results(100);
    // Method 1 adds one error line per statistic after the power line, so the count is nine rather
    // than eight.
    ASSERT_EQ(lines.size(), 9u);
    const std::string expected = "The type-I error: e(1),..., e(12) are: "
                                 "0.0005 0.0010 0.0015 0.0020 0.0025 0.0030 0.0035 0.0040 0.0045 0.0050 0.0055 0.0060";
    // Each printed e(k) is the difference of successive sums. For example, k = 3 gives 0.00025 × 3
    // × 4 − 0.00025 × 2 × 3 = 0.0030 − 0.0015 = 0.0015.
    EXPECT_EQ(lines[6], expected);
    EXPECT_EQ(lines[6].size(), 39u + 12u * 7u - 1u); // twelve F6.4 each with its blank, trimmed
    EXPECT_EQ(lines[2], "The results of simulation for method: 1");
}

TEST_F(Results, UserBoundariesWithFutility)
{
    design.boundary_method = 4;
    // A futility flag of 2 adds the futility sentence after the method line, and a futility
    // boundary line after the upper boundary line.
    design.futility_flag = 2.0f;
    design.num_analyses = 3;
    design.num_statistics = 1;
    set_values(design.upper_boundary, 1, {3.5f, 2.75f, 1.96f});
    set_values(design.futility_boundary, 1, {-0.5f, 0.0f, 1.96f});
    // 150 / 100 gives an average stopping time of 1.500.
    stop_times[1] = 150.0f;
    EXPECT_EQ(
        results(100),
        (std::vector<std::string>{
            "The number of simulations =      100", "", "The results of simulation for method: 4",
            " Stop for futility is specified.", "", "---------Result of the 1st statistic:-----------",
            "rho = 0.0   tau = 0.0    power =0.0000   s. d. = 0.00000", "The boundary in test is:   3.50   2.75   1.96",
            "The futility boundary in test is:  -0.50   0.00   1.96", "The average stopping time =  1.500", ""}));
}

TEST_F(Results, UserBoundariesWithoutFutilityWriteOneBoundaryLine)
{
    design.boundary_method = 4;
    // A futility flag of 1 leaves out both the futility sentence and the futility boundary line.
    design.futility_flag = 1.0f;
    design.num_analyses = 2;
    design.num_statistics = 1;
    set_values(design.upper_boundary, 1, {2.0f, 1000.0f});
    const auto lines = results(100);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5], "rho = 0.0   tau = 0.0    power =0.0000   s. d. = 0.00000");
    // 1000.00 needs seven columns, more than the six-column boundary field, so it becomes six
    // asterisks after its blank.
    EXPECT_EQ(lines[6], "The boundary in test is:   2.00 ******");
}

TEST_F(Results, HaybittleMethodWritesNoBoundaryInTheResults)
{
    design.boundary_method = 3;
    design.num_statistics = 1;
    const auto lines = results(100);
    // Method 3 writes neither a boundary line nor an error line, so only the eight common lines
    // remain.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2], "The results of simulation for method: 3");
}

} // namespace
} // namespace trialsim
