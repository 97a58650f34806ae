#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "design/trial_design.h"
#include "report/design_echo.h"
#include "report/simulation_report.h"
#include "report_test_support.h"
#include "scenarios/scenarios.h"

namespace trialsim {
namespace {

using testing::blank_report;
using testing::confirmed_default_design;
using testing::set_values;
using testing::written_lines;

// Reads the expected lines from the directory given by TRIALSIM_REPORT_GOLDEN_DIR, one entry per
// line with the newline removed. A missing file reads as an empty vector, so the size assertion in
// the first test reports it rather than a failed open.
std::vector<std::string> read_golden(const std::string& name)
{
    std::ifstream file(std::string(TRIALSIM_REPORT_GOLDEN_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// Writes the echo into a fresh report and returns it through written_lines, so trailing blanks are
// gone and index i holds report line i + 1.
std::vector<std::string> echo_of(const TrialDesign& design)
{
    auto report = blank_report();
    write_design_echo(*report, design);
    return written_lines(*report);
}

// Index of the first line equal to `text`, or -1.
int find_line(const std::vector<std::string>& lines, const std::string& text)
{
    // Only the first match counts, so the heading texts searched for must appear once in the echo.
    const auto it = std::find(lines.begin(), lines.end(), text);
    // The -1 result lets each caller's ASSERT_GE stop the test before it indexes past the heading.
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

// The expected text was written by hand from the line layouts, not taken from
// this code's output.
TEST(DesignEcho, DefaultDesignMatchesTheHandWrittenEcho)
{
    const std::vector<std::string> expected = read_golden("default_design_echo.txt");
    // The 39-line check runs before any comparison, so an empty or truncated file fails with one
    // clear message instead of 39 mismatches.
    ASSERT_EQ(expected.size(), 39u) << "golden file missing or damaged";
    // The design as the dialogs leave it, and as the batch tool reads the
    // default_design scenario.
    for (const TrialDesign& design : {confirmed_default_design(), testing::load_scenario("default_design")}) {
        // Both sources must give the same echo line for line: the design built in code and the one
        // loaded from the scenario.
        const std::vector<std::string> actual = echo_of(design);
        ASSERT_EQ(actual.size(), expected.size());
        // The message adds one to the index because it reports the line number as the report
        // counts it, from one.
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
    }
}

TEST(DesignEcho, StartsAtLineOneAndKeepsEveryColumnOfTheFreeReal)
{
    auto report = blank_report();
    write_design_echo(*report, confirmed_default_design());
    ASSERT_EQ(report->line_count, 39);
    // The blanks before 666 are one blank ahead of the ten-column integer field plus that field's
    // seven columns of padding.
    EXPECT_EQ(report_line(*report, 1), "The seed =        666");
    // The b value's field ends in four blanks; the store keeps them as blanks.
    EXPECT_EQ(testing::padded_line(*report, 39).substr(0, 41), " specified. The b used is:   3.000000    ");
}

TEST(DesignEcho, NegativeSeedHasFourBlanksBeforeTheMinus)
{
    TrialDesign d = confirmed_default_design();
    // -123457 takes 7 of the field's 10 columns, so three blanks of padding plus the blank ahead
    // of the field give the four blanks.
    d.seed = -123457;
    EXPECT_EQ(echo_of(d)[0], "The seed =    -123457");
}

TEST(DesignEcho, TwelveTimesFillOneLineOfSeventyTwoColumns)
{
    TrialDesign d = confirmed_default_design();
    d.num_analyses = 12;
    // Index 0 is not set because the times are stored from index 1.
    set_values(d.analysis_times, 1, {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.25f, 2.5f, 10.0f, 99.5f});
    const auto lines = echo_of(d);
    EXPECT_EQ(lines[1], "Number of interim analyses = 12");
    EXPECT_EQ(lines[3], "  0.25  0.50  0.75  1.00  1.25  1.50  1.75  2.00  2.25  2.50 10.00 99.50");
    // Each time takes one blank plus five columns, so 12 × 6 = 72. Both 10.00 and 99.50 still fit
    // five columns.
    EXPECT_EQ(lines[3].size(), 72u);
}

TEST(DesignEcho, OneAnalysisOneStatistic)
{
    TrialDesign d = confirmed_default_design();
    d.num_analyses = 1;
    // 100.00 needs six columns, so the five-column field is filled with asterisks after its
    // leading blank.
    d.analysis_times[1] = 100.0f; // too wide for F5.2
    d.num_statistics = 1;
    d.rho[1] = 0.5f;
    d.tau[1] = 2.0f;
    const auto lines = echo_of(d);
    EXPECT_EQ(lines[3], " *****");
    EXPECT_EQ(lines[4], "The rho(s) of the statistic(s)  =      0.50");
    EXPECT_EQ(lines[5], "The tau(s) of the statistic(s) =      2.00");
}

TEST(DesignEcho, CurvesWriteOneLinePerNodeAndTablesOnePerPoint)
{
    TrialDesign d = confirmed_default_design();
    // One interval has two nodes (indices 0 and 1), so the baseline table has two rows and the
    // alternative heading follows directly at baseline + 3.
    d.baseline_intervals = 1;
    set_values(d.baseline_cutpoints, 0, {0.0f, 12.5f});
    set_values(d.baseline_survival, 0, {1.0f, 0.25f});
    // Four intervals give five node rows at treat + 1 through treat + 5. This places the drop-in
    // heading at treat + 6.
    d.cens_treat_intervals = 4;
    set_values(d.cens_treat_cutpoints, 0, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f});
    set_values(d.cens_treat_survival, 0, {1.0f, 0.9f, 0.8f, 0.7f, 0.6f});
    // Only the first drop-in point is shown, (0.000, 0.030) from the default times and rates. The
    // two drop-out rows sit at treat + 9 and treat + 10, so the use-function heading lands at
    // treat + 11.
    d.dropin_points = 1;
    d.dropout_points = 2;
    const auto lines = echo_of(d);

    const int baseline = find_line(lines, " (x,S(x)) of the baseline survival function are:");
    ASSERT_GE(baseline, 0);
    EXPECT_EQ(lines[baseline + 1], "  (   0.000   1.000)");
    EXPECT_EQ(lines[baseline + 2], "  (  12.500   0.250)");
    EXPECT_EQ(lines[baseline + 3], " (x,S(x)) of the alternative survival function are:");

    const int treat = find_line(lines, " Censoring survival function for the treatment group are:");
    ASSERT_GE(treat, 0);
    EXPECT_EQ(lines[treat + 5], "  (   4.000   0.600)");
    EXPECT_EQ(lines[treat + 6], " The drop-in rate(s) are:");
    EXPECT_EQ(lines[treat + 7], "  (   0.000   0.030)");
    EXPECT_EQ(lines[treat + 8], " The drop-out rate(s) are:");
    EXPECT_EQ(lines[treat + 11], " The Siegmund (Haybittle-type) use function is");
}

TEST(DesignEcho, HazardRatioAlternativeWithOneInterval)
{
    TrialDesign d = confirmed_default_design();
    // An alternative method of 2 switches the echo to hazard-ratio intervals. The last check
    // confirms that the alternative survival table is left out.
    d.alt_method = 2.0f;
    d.alt_intervals = 1;
    d.alt_cutpoints[1] = 8.0f;
    d.hazard_ratios[1] = 0.75f;
    const auto lines = echo_of(d);
    const int at = find_line(lines, " The alternative survival distribution is specified");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1], " by the hazard ratio to the baseline survival:");
    // With one interval, the row runs from a lower end shown as 0.00 to alt_cutpoints[1] = 8, with
    // the ratio in four decimals.
    EXPECT_EQ(lines[at + 2], " hazard ratio in (   0.00    8.00) is   0.7500");
    EXPECT_EQ(lines[at + 3], " Censoring survival function for the control group are:");
    EXPECT_EQ(find_line(lines, " (x,S(x)) of the alternative survival function are:"), -1);
}

TEST(DesignEcho, HazardRatioIntervalsStartAtThePreviousCutpoint)
{
    TrialDesign d = confirmed_default_design();
    d.alt_method = 2.0f;
    d.alt_intervals = 3;
    set_values(d.alt_cutpoints, 1, {1.0f, 3.0f, 108.25f});
    // 0.66667 rounds to 0.6667 in four decimals. 12.5 and 108.25 still fit their fields, so the
    // columns stay aligned.
    set_values(d.hazard_ratios, 1, {1.0f, 0.66667f, 12.5f});
    const auto lines = echo_of(d);
    const int at = find_line(lines, " by the hazard ratio to the baseline survival:");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 1], " hazard ratio in (   0.00    1.00) is   1.0000");
    EXPECT_EQ(lines[at + 2], " hazard ratio in (   1.00    3.00) is   0.6667");
    EXPECT_EQ(lines[at + 3], " hazard ratio in (   3.00  108.25) is  12.5000");
}

// One row of the table: the boundary method, the use function and the lines expected after the
// drop-out table, which are empty when nothing is written there.
struct UseFunctionCase {
    int method;
    int use_function;
    std::vector<std::string> last_lines; // what follows the drop-out table
};

class UseFunctionEcho : public ::testing::TestWithParam<UseFunctionCase> {};

TEST_P(UseFunctionEcho, WritesTheUseFunctionOnlyForMethodTwo)
{
    TrialDesign d = confirmed_default_design();
    d.boundary_method = GetParam().method;
    d.use_function = GetParam().use_function;
    // b = 2.5 instead of the default 3, so the Siegmund second line shows that the echoed b comes
    // from the design.
    d.boundary_b = 2.5f;
    const auto lines = echo_of(d);
    const std::size_t table_end = 37; // the default drop-out table ends at line 37
    // For methods other than 2, this size check proves that nothing follows the drop-out table.
    ASSERT_EQ(lines.size(), table_end + GetParam().last_lines.size());
    EXPECT_EQ(lines[table_end - 1], "  (   4.000   0.100)");
    for (std::size_t i = 0; i < GetParam().last_lines.size(); ++i) {
        EXPECT_EQ(lines[table_end + i], GetParam().last_lines[i]);
    }
}

// Methods 1, 3 and 4 write no use-function line whatever use_function holds. Method 2 writes one
// line for use functions 1 to 3 and two lines for 4, which carry b in the fifteen-column free
// form.
INSTANTIATE_TEST_SUITE_P(Table, UseFunctionEcho,
                         ::testing::Values(UseFunctionCase{1, 4, {}}, UseFunctionCase{3, 4, {}},
                                           UseFunctionCase{4, 1, {}},
                                           UseFunctionCase{2, 1, {" The OBrien & Fleming use function is specified."}},
                                           UseFunctionCase{2, 2, {" The Pocock use function is specified."}},
                                           UseFunctionCase{2, 3, {" The linear use function is specified."}},
                                           UseFunctionCase{2,
                                                           4,
                                                           {" The Siegmund (Haybittle-type) use function is",
                                                            " specified. The b used is:   2.500000"}}));

} // namespace
} // namespace trialsim
