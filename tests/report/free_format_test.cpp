/*
 * Checks the free-form layouts: free_real always gives fifteen columns, free_integer twelve, and
 * free_line joins items after one leading blank. Per the table, reals from 0.1 up to 9999999 are
 * written in fixed form with seven significant digits. Values outside that range are written in
 * 0.ddddddd E±dd form, so 0.05 reads 0.5000000E-01 and 1.0e7 reads 0.1000000E+08.
 */
#include <gtest/gtest.h>

#include "report/free_format.h"

namespace trialsim {
namespace {

struct RealCase {
    float value;
    const char* expected;
};

class FreeReal : public ::testing::TestWithParam<RealCase> {};

TEST_P(FreeReal, LaysOutFifteenColumns)
{
    const std::string text = free_real(GetParam().value);
    EXPECT_EQ(text, GetParam().expected);
    // The width is checked separately from the text, so a layout change that kept the digits but
    // moved a column would still fail.
    EXPECT_EQ(text.size(), 15u);
}

INSTANTIATE_TEST_SUITE_P(Table, FreeReal,
                         ::testing::Values(RealCase{3.0f, "   3.000000    "}, RealCase{0.5f, "  0.5000000    "},
                                           RealCase{-0.5f, " -0.5000000    "}, RealCase{0.1f, "  0.1000000    "},
                                           RealCase{0.0f, "   0.000000    "}, RealCase{1234567.0f, "   1234567.    "},
                                           RealCase{9999999.0f, "   9999999.    "}, RealCase{1.0e7f, "  0.1000000E+08"},
                                           RealCase{0.05f, "  0.5000000E-01"}, RealCase{-0.05f, " -0.5000000E-01"},
                                           RealCase{0.099999994f, "  0.9999999E-01"}, // the float just below 0.1
                                           RealCase{1.0e-20f, "  0.1000000E-19"}, RealCase{12.5f, "   12.50000    "}));

TEST(FreeFormat, IntegerTakesTwelveColumns)
{
    EXPECT_EQ(free_integer(7), "           7");
    EXPECT_EQ(free_integer(-123457), "     -123457");
}

TEST(FreeFormat, LineStartsWithOneBlankAndJoinsItems)
{
    EXPECT_EQ(free_line({"tmpp too small"}), " tmpp too small");
    // The blank is added even when the text already starts with one, giving two.
    EXPECT_EQ(free_line({" b is set to 3."}), "  b is set to 3.");
    // Text items are kept as given. Numbers take their free forms: fifteen columns for a real,
    // twelve for an integer.
    EXPECT_EQ(free_line({"no life enters before", 0.5f}), " no life enters before  0.5000000    ");
    EXPECT_EQ(free_line({"no. of simulation=", 12}), " no. of simulation=          12");
}

} // namespace
} // namespace trialsim
