/*
 * Checks the printed layout of a boundary table and the message unprintable_value returns for a
 * value it will not print. Every test starts from sound_table() at alpha 0.05 and changes one or
 * two fields. The parameterised suite pairs each single change with the exact message, which names
 * the analysis, the field and the value.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "batch/boundary_table_output.h"

namespace trialsim::batch {
namespace {

// These print as nan and inf in the expected messages.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Two analyses of a sound table at alpha 0.05.
BoundaryTable sound_table()
{
    BoundaryTable table;
    table.count = 2;
    // Rows are numbered from 1 to count. The fields are, in order, information, fraction, error
    // spent, cumulative error and boundary, as the printed header and rows show.
    table.rows[1] = {1.0f, 0.5f, true, 0.005f, 2.8f};
    table.rows[2] = {2.0f, 1.0f, true, 0.05f, 1.98f};
    return table;
}

TEST(BoundaryTableOutput, PrintsAHeaderAndOneRowPerAnalysis)
{
    BoundaryTable table = sound_table();
    // With no error spent at analysis 1, that row prints a dash in place of 0.005.
    table.rows[1].error_spent = false;
    std::ostringstream out;
    print_boundary_table(out, table);
    EXPECT_EQ(out.str(), "  k     information    fraction  cumulative error    boundary\n"
                         "  1               1    0.500000                 -    2.800000\n"
                         "  2               2    1.000000              0.05    1.980000\n");
}

TEST(BoundaryTableOutput, ASoundTableCanBePrinted)
{
    EXPECT_EQ(unprintable_value(sound_table(), 0.05f), std::nullopt);
    BoundaryTable edges = sound_table();
    edges.rows[1].boundary = 0.0f;
    edges.rows[1].cumulative_error = 0.0f;
    EXPECT_EQ(unprintable_value(edges, 0.05f), std::nullopt) << "0 is a boundary and an error";
    edges.rows[1].error_spent = false;
    edges.rows[1].cumulative_error = nan;
    EXPECT_EQ(unprintable_value(edges, 0.05f), std::nullopt) << "no error is printed where none is spent";
}

// name becomes the instance's suffix, spoil changes sound_table() in place, and message is the
// whole text expected back.
struct Fault {
    const char* name;
    void (*spoil)(BoundaryTable& table);
    const char* message;
};

class UnprintableValue : public ::testing::TestWithParam<Fault> {};

TEST_P(UnprintableValue, IsNamedWithItsAnalysis)
{
    BoundaryTable table = sound_table();
    GetParam().spoil(table);
    // The whole string is compared, so the formatting of the value, such as 0.0500001 or -0.001,
    // is checked too.
    EXPECT_EQ(unprintable_value(table, 0.05f), std::optional<std::string>(GetParam().message));
}

// ErrorAboveAlpha sits just above 0.05, while analysis 2 of the sound table holds exactly 0.05 and
// passes, so 0.05 itself lies inside the range. The last argument names each instance by
// Fault::name.
INSTANTIATE_TEST_SUITE_P(
    Table, UnprintableValue,
    ::testing::Values(Fault{"NegativeBoundary", [](BoundaryTable& spoilt) { spoilt.rows[2].boundary = -0.25f; },
                            "analysis 2: the boundary came out as -0.25"},
                      Fault{"NaNBoundary", [](BoundaryTable& spoilt) { spoilt.rows[1].boundary = nan; },
                            "analysis 1: the boundary came out as nan"},
                      Fault{"InfiniteBoundary", [](BoundaryTable& spoilt) { spoilt.rows[1].boundary = inf; },
                            "analysis 1: the boundary came out as inf"},
                      Fault{"ErrorAboveAlpha",
                            [](BoundaryTable& spoilt) { spoilt.rows[1].cumulative_error = 0.0500001f; },
                            "analysis 1: the cumulative error came out as 0.0500001, outside 0 to --alpha 0.05"},
                      Fault{"NegativeError", [](BoundaryTable& spoilt) { spoilt.rows[1].cumulative_error = -0.001f; },
                            "analysis 1: the cumulative error came out as -0.001, outside 0 to --alpha 0.05"},
                      Fault{"NaNError", [](BoundaryTable& spoilt) { spoilt.rows[2].cumulative_error = nan; },
                            "analysis 2: the cumulative error came out as nan, outside 0 to --alpha 0.05"},
                      Fault{"InfiniteInformation", [](BoundaryTable& spoilt) { spoilt.rows[2].information = inf; },
                            "analysis 2: the information came out as inf"},
                      Fault{"NaNFraction", [](BoundaryTable& spoilt) { spoilt.rows[2].fraction = nan; },
                            "analysis 2: the fraction came out as nan"}),
    [](const auto& test) { return test.param.name; });

} // namespace
} // namespace trialsim::batch
