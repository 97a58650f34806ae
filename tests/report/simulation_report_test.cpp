/*
 * Checks the fixed store of report lines. next_line hands out indices from 1 and returns 0 once
 * report_capacity (460) lines are taken, and each refused line is counted in dropped_lines.
 * store_line replaces a whole line, padding it with blanks or cutting it to 300 columns, and
 * ignores indices outside 1 to 460. report_line reads a line back without its trailing blanks, and
 * reads empty past line_count. begin_report blanks every slot and zeroes both counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "report/simulation_report.h"
#include "report_test_support.h"

namespace trialsim {
namespace {

using testing::blank_report;
using testing::padded_line;

std::string blanks(std::size_t n) { return std::string(n, ' '); }

TEST(SimulationReport, LinesAreTakenInOrderAndStoredWhole)
{
    auto report = blank_report();
    // Indices start at 1, and each call raises line_count by one.
    EXPECT_EQ(next_line(*report), 1);
    EXPECT_EQ(next_line(*report), 2);
    EXPECT_EQ(report->line_count, 2);

    store_line(*report, 1, "abcdef");
    store_line(*report, 1, "  xy"); // a rewrite leaves nothing of the old text
    // The 4 characters plus 296 blanks fill the full 300 columns, so none of the six old
    // characters survive.
    EXPECT_EQ(padded_line(*report, 1), "  xy" + blanks(296));
    EXPECT_EQ(report_line(*report, 1), "  xy"); // leading blanks stay, trailing go
    EXPECT_EQ(report_line(*report, 2), "");
}

TEST(SimulationReport, LineIsCutAtThreeHundredColumns)
{
    auto report = blank_report();
    const int index = next_line(*report);
    store_line(*report, index, std::string(299, 'a') + "bc");
    // 301 characters go in and only 300 are kept, so the final 'c' is lost.
    EXPECT_EQ(padded_line(*report, index), std::string(299, 'a') + "b");
}

TEST(SimulationReport, WritesBothLayoutsAtTheGivenIndex)
{
    auto report = blank_report();
    next_line(*report);
    next_line(*report);
    const std::array<FieldValue, 1> seed{666};
    write_field_line(*report, 2, {lit("The seed = "), I(10)}, seed);
    write_free_line(*report, 1, {"no. of simulation=", 12});
    EXPECT_EQ(report_line(*report, 1), " no. of simulation=          12");
    // I(10) right-aligns 666 in ten columns, with seven blanks in front. Those come after the
    // literal's own trailing blank.
    EXPECT_EQ(report_line(*report, 2), "The seed =        666");
}

TEST(SimulationReport, BeginReportBlanksEverythingAndResetsTheCounts)
{
    auto report = blank_report();
    for (int i = 0; i < report_capacity + 3; ++i) append_free_line(*report, {"x"});
    // 463 appends against 460 slots leave exactly 3 counted as dropped.
    ASSERT_EQ(report->dropped_lines, 3);

    begin_report(*report);
    EXPECT_EQ(report->line_count, 0);
    EXPECT_EQ(report->dropped_lines, 0);
    EXPECT_EQ(padded_line(*report, 1), blanks(300));
    EXPECT_EQ(padded_line(*report, report_capacity), blanks(300));
}

// Replicate messages can outgrow the store: the lines past 460 are dropped and
// counted, and nothing already written is touched.
TEST(SimulationReport, NeverWritesPastItsLastLine)
{
    auto report = blank_report();
    for (int i = 1; i <= report_capacity; ++i) append_free_line(*report, {"line", i});
    ASSERT_EQ(report->line_count, 460);
    EXPECT_EQ(report->dropped_lines, 0);

    // A full store answers 0, an index that store_line and the writers ignore. The failed call
    // itself is one of the three dropped lines.
    EXPECT_EQ(next_line(*report), 0);
    append_field_line(*report, {lit("late")});
    append_free_line(*report, {"later"});
    EXPECT_EQ(report->line_count, 460);
    EXPECT_EQ(report->dropped_lines, 3);
    EXPECT_EQ(report_line(*report, 460), " line         460");
    EXPECT_EQ(padded_line(*report, 0), blanks(300)); // the unused slot stays blank
}

TEST(SimulationReport, IndexOutsideTheStoreWritesNothing)
{
    auto report = blank_report();
    // All three indices, 0, 461 and -1, lie outside 1 to 460.
    store_line(*report, 0, "zero");
    store_line(*report, 461, "past");
    store_line(*report, -1, "negative");
    write_free_line(*report, 461, {"past"});
    EXPECT_EQ(padded_line(*report, 0), blanks(300));
    EXPECT_EQ(report_line(*report, 461), "");
}

TEST(SimulationReport, LineOutsideTheReportReadsEmpty)
{
    auto report = blank_report();
    store_line(*report, 5, "not yet part of the report");
    EXPECT_EQ(report_line(*report, 5), "");
    EXPECT_EQ(report_line(*report, 0), "");
}

} // namespace
} // namespace trialsim
