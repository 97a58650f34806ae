/*
 * Tests the output window through a headless window layer. begin_output fronts and clears the
 * output unit before a run, and show_report copies a SimulationReport's lines into that unit as
 * records. Each test fills the report through the fixture's lines helper, then reads back the
 * unit's configurations, title, colours and records. When the layer refuses configuration, both
 * calls return false and the records stay empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/desktop_units.h"
#include "app/output_window.h"
#include "platform/headless/headless_window_layer.h"
#include "report/simulation_report.h"

namespace trialsim {
namespace {

class OutputWindow : public ::testing::Test {
protected:
    HeadlessWindowLayer windows;
    std::unique_ptr<SimulationReport> report = std::make_unique<SimulationReport>();

    void lines(std::initializer_list<std::string_view> texts)
    {
        // begin_report comes first so no lines from an earlier fill are kept; each text then goes
        // on the line that next_line hands out.
        begin_report(*report);
        for (std::string_view text : texts) store_line(*report, next_line(*report), text);
    }
};

TEST_F(OutputWindow, BeginOutputFrontsAndClearsTheWindowWhite)
{
    ASSERT_TRUE(begin_output(windows));
    EXPECT_EQ(windows.front_unit(), output_unit);
    const HeadlessUnit unit = windows.unit(output_unit);
    ASSERT_EQ(unit.configurations.size(), 1u);
    EXPECT_EQ(unit.configurations[0].text_columns, 80);
    EXPECT_EQ(unit.configurations[0].text_rows, 60);
    EXPECT_EQ(unit.configurations[0].pixel_width, -1);
    EXPECT_EQ(unit.title, "Simulation in progress, please wait for a while ...");
    const auto drawn = windows.drawing();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].kind, DrawnItem::Kind::clear);
    EXPECT_EQ(drawn[0].colour, 15);
}

// Each line loses its trailing blanks and gains one leading blank; a blank
// line shows as an empty line.
TEST_F(OutputWindow, ReportLinesBecomeRecordsWithOneLeadingBlank)
{
    lines({"  Power   ", "", "last line"});
    ASSERT_TRUE(show_report(windows, *report));
    const HeadlessUnit unit = windows.unit(output_unit);
    // Worked example: "  Power   " loses its three trailing blanks and gains one leading blank,
    // becoming "   Power"; the empty line becomes a single blank.
    EXPECT_EQ(unit.records, (std::vector<std::string>{"   Power", " ", " last line"}));
    ASSERT_EQ(unit.configurations.size(), 1u);
    EXPECT_EQ(unit.configurations[0].text_columns, 120);
    // Three lines give 13 rows here, and the empty report below gives 10, which fits ten rows plus
    // one per line.
    EXPECT_EQ(unit.configurations[0].text_rows, 13);
    EXPECT_EQ(unit.title, "Simulation Output Report");
    EXPECT_EQ(unit.background, 15);
    EXPECT_EQ(unit.text_colour, 0);
}

TEST_F(OutputWindow, EmptyReportGivesTenRowsAndNoRecords)
{
    begin_report(*report);
    ASSERT_TRUE(show_report(windows, *report));
    const HeadlessUnit unit = windows.unit(output_unit);
    EXPECT_TRUE(unit.records.empty());
    EXPECT_EQ(unit.configurations.at(0).text_rows, 10);
}

TEST_F(OutputWindow, RefusedConfigurationIsReported)
{
    windows.refuse_configuration(true);
    EXPECT_FALSE(begin_output(windows));
    lines({"x"});
    EXPECT_FALSE(show_report(windows, *report));
    // The refused configuration also stops show_report from writing any record.
    EXPECT_TRUE(windows.unit(output_unit).records.empty());
}

} // namespace
} // namespace trialsim
