/*
 * Checks the fixed layouts that report lines are built from against expected text written out by
 * hand. format_real_field gives an Fw.d real, format_integer_field gives an Iw integer, and
 * format_fields walks a FieldLayout of literals, blanks, fields, repeats and count fields, using a
 * list of values in order. FieldValues builds such a list from single values and array ranges.
 * Each parameterised table has a PrintTo that names a case by its what text, so a failure shows
 * the rule being tested.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "report/field_format.h"

namespace trialsim {
namespace {

// Every expected text below is written out from the layout rules by hand.

struct RealCase {
    // Used only by PrintTo, as the case's name in test output.
    const char* what;
    float value;
    int width;
    int decimals;
    const char* expected;
};

// Google Test finds this overload by argument-dependent lookup when it prints a parameter.
void PrintTo(const RealCase& c, std::ostream* os) { *os << c.what; }

class RealField : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealField, LaysOutExactly)
{
    const RealCase& c = GetParam();
    // format_real_field takes the value, the total width and the number of decimals.
    EXPECT_EQ(format_real_field(c.value, c.width, c.decimals), c.expected);
}

// For example, 0.5 in F3.2 needs ".50" plus a leading zero that has no room, so the zero is
// dropped. 99.995f rounds to 100.00, which needs six columns, so the F5.2 field becomes five
// asterisks. NaN and infinity are right-aligned as text unless the width is too small.
INSTANTIATE_TEST_SUITE_P(
    Table, RealField,
    ::testing::Values(
        // Zero before the point only when the field has room for it.
        RealCase{"half F5.2 keeps the zero", 0.5f, 5, 2, " 0.50"},
        RealCase{"half F4.2 fits the zero exactly", 0.5f, 4, 2, "0.50"},
        RealCase{"half F3.2 drops the zero", 0.5f, 3, 2, ".50"}, RealCase{"zero F5.2", 0.0f, 5, 2, " 0.00"},
        RealCase{"zero F3.2 drops the zero", 0.0f, 3, 2, ".00"}, RealCase{"zero F4.1", 0.0f, 4, 1, " 0.0"},
        RealCase{"type I error F5.3", 0.05f, 5, 3, "0.050"}, RealCase{"power one F6.4", 1.0f, 6, 4, "1.0000"},
        RealCase{"standard error zero F7.5", 0.0f, 7, 5, "0.00000"},
        // Right alignment.
        RealCase{"accrual period F7.2", 3.0f, 7, 2, "   3.00"}, RealCase{"accrual rate F7.2", 300.0f, 7, 2, " 300.00"},
        RealCase{"time F5.2", 4.5f, 5, 2, " 4.50"}, RealCase{"survival 1.0E-5 F7.3", 1.0e-5f, 7, 3, "  0.000"},
        // Minus sign.
        RealCase{"negative F5.2", -0.5f, 5, 2, "-0.50"}, RealCase{"negative F6.2", -1.25f, 6, 2, " -1.25"},
        RealCase{"negative drops the zero F4.2", -0.5f, 4, 2, "-.50"},
        RealCase{"negative no room F3.2", -0.5f, 3, 2, "***"},
        RealCase{"negative rounding to zero keeps its sign F5.2", -0.001f, 5, 2, "-0.00"},
        RealCase{"negative rounding to zero keeps its sign F6.2", -0.001f, 6, 2, " -0.00"},
        RealCase{"IEEE minus zero has no sign", -0.0f, 5, 2, " 0.00"},
        // Rounding on the float's exact binary value, halfway away from zero.
        RealCase{"0.9f is 0.89999998 and rounds up", 0.9f, 7, 3, "  0.900"},
        RealCase{"1.005f is 1.00499999 and rounds down", 1.005f, 5, 2, " 1.00"},
        RealCase{"exact half 0.125 rounds away from zero", 0.125f, 5, 2, " 0.13"},
        RealCase{"exact half 0.625 rounds away from zero", 0.625f, 5, 2, " 0.63"},
        RealCase{"exact half -0.125 rounds away from zero", -0.125f, 5, 2, "-0.13"},
        RealCase{"exact half 2.5 with no decimals", 2.5f, 3, 0, " 3."},
        RealCase{"rounding carries into a new digit", 9.999f, 5, 2, "10.00"},
        RealCase{"rounding carries past the width", 99.995f, 5, 2, "*****"},
        RealCase{"rounding carries through the zero", 0.996f, 4, 2, "1.00"},
        // Asterisks when the number does not fit.
        RealCase{"largest time that fits F5.2", 99.99f, 5, 2, "99.99"},
        RealCase{"time of 100 in F5.2", 100.0f, 5, 2, "*****"},
        RealCase{"variance 9999.99 fits F7.2", 9999.99f, 7, 2, "9999.99"},
        RealCase{"variance 10000 in F7.2", 10000.0f, 7, 2, "*******"},
        RealCase{"largest float F7.2", std::numeric_limits<float>::max(), 7, 2, "*******"},
        RealCase{"NaN", std::numeric_limits<float>::quiet_NaN(), 5, 2, "  NaN"},
        RealCase{"infinity", std::numeric_limits<float>::infinity(), 5, 2, "  Inf"},
        RealCase{"minus infinity no room", -std::numeric_limits<float>::infinity(), 3, 2, "***"}));

struct IntegerCase {
    const char* what;
    int value;
    int width;
    const char* expected;
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.what; }

class IntegerField : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerField, LaysOutExactly)
{
    const IntegerCase& c = GetParam();
    // The result is always exactly the given width: right-aligned, or all asterisks.
    EXPECT_EQ(format_integer_field(c.value, c.width), c.expected);
}

// The minus sign counts toward the width. -10 needs three columns and so overflows I2, and INT_MIN
// needs all eleven columns, so I10 gives ten asterisks.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerField,
    ::testing::Values(IntegerCase{"seed I10", 666, 10, "       666"},
                      IntegerCase{"negative seed I10", -123457, 10, "   -123457"},
                      IntegerCase{"one digit I2", 9, 2, " 9"}, IntegerCase{"two digits I2", 12, 2, "12"},
                      IntegerCase{"three digits I2", 123, 2, "**"}, IntegerCase{"negative fits I2", -5, 2, "-5"},
                      IntegerCase{"negative sign overflows I2", -10, 2, "**"}, IntegerCase{"zero I1", 0, 1, "0"},
                      IntegerCase{"smallest int I11", INT_MIN, 11, "-2147483648"},
                      IntegerCase{"smallest int I10", INT_MIN, 10, "**********"}));

// A layout paired with the values that format_fields uses from left to right, and the exact line
// it must produce.
struct LayoutCase {
    const char* what;
    FieldLayout layout;
    std::vector<FieldValue> values;
    const char* expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, LaysOutExactly)
{
    const LayoutCase& c = GetParam();
    // Values are used strictly in order. When they run out, writing stops just before the next
    // field that needs one.
    EXPECT_EQ(format_fields(c.layout, c.values), c.expected);
}

// "x=  5 y=" shows that literals and blanks ahead of the first unfilled field are still written. A
// repeat writes its group at most count times. I_count(5, 7000) keeps five columns, but 100000
// widens only its own field to six columns. An int in a real field or a float in an integer field
// fills the field with asterisks.
INSTANTIATE_TEST_SUITE_P(
    Table, Layout,
    ::testing::Values(
        LayoutCase{
            "literal alone", {lit("Times of the interim analysis are:")}, {}, "Times of the interim analysis are:"},
        LayoutCase{"literal keeps its blanks", {lit(" two  blanks ")}, {}, " two  blanks "},
        LayoutCase{"empty layout is an empty line", {}, {}, ""}, LayoutCase{"blanks", {X(3), I(1)}, {7}, "   7"},
        LayoutCase{"literal after the last value is written", {lit("a "), I(1), lit(" b")}, {2}, "a 2 b"},
        LayoutCase{"ends before the first field without a value",
                   {lit("x="), I(3), lit(" y="), I(3), lit("!")},
                   {5},
                   "x=  5 y="},
        LayoutCase{"no values stops at the first field", {lit("x="), X(2), F(5, 2), lit("tail")}, {}, "x=  "},
        LayoutCase{
            "mixed kinds in order", {lit("e "), F(5, 3), lit(" and "), I(1), lit(" s")}, {0.05f, 2}, "e 0.050 and 2 s"},
        LayoutCase{"repeat filled", {repeat(3, {X(1), F(5, 2)})}, {1.0f, 2.0f, 3.0f}, "  1.00  2.00  3.00"},
        LayoutCase{"repeat runs out mid-way, blank ahead of the missing field written",
                   {repeat(12, {X(1), F(5, 2)})},
                   {1.0f, 2.0f},
                   "  1.00  2.00 "},
        LayoutCase{"repeat with trailing blank per value",
                   {lit("r ="), X(1), repeat(5, {F(8, 2), X(1)})},
                   {0.5f},
                   "r =     0.50 "},
        LayoutCase{"repeat count bounds the values written", {repeat(2, {I(2)})}, {1, 2, 3}, " 1 2"},
        LayoutCase{"literal after a finished repeat", {repeat(2, {I(2)}), lit(" end")}, {1, 2}, " 1 2 end"},
        LayoutCase{
            "nested repeat filled", {repeat(2, {lit("["), repeat(2, {I(1)}), lit("]")})}, {1, 2, 3, 4}, "[12][34]"},
        LayoutCase{"nested repeat runs out", {repeat(2, {lit("["), repeat(2, {I(1)}), lit("]")})}, {1, 2, 3}, "[12][3"},
        LayoutCase{"repeat of literals only", {repeat(3, {lit("ab")})}, {}, "ababab"},
        LayoutCase{"count that fits keeps its width", {lit("n ="), I_count(5, 7000)}, {7000}, "n = 7000"},
        LayoutCase{"count too wide widens its field only",
                   {lit("n ="), I_count(5, 100000), X(1), I_count(5, 3)},
                   {100000, 3},
                   "n =100000     3"},
        LayoutCase{"negative count keeps its sign", {I_count(3, -1234)}, {-1234}, "-1234"},
        LayoutCase{"real count that fits keeps its width", {F_count(7, 2, 7000.0f)}, {7000.0f}, "7000.00"},
        LayoutCase{"real count too wide widens", {X(1), F_count(7, 2, 25000.0f)}, {25000.0f}, " 25000.00"},
        LayoutCase{"fitted group as the repeat ends it",
                   F_count_group(12, std::vector<FieldValue>{366.26f, 12345.5f}, 7, 2, 2),
                   {366.26f, 12345.5f},
                   " 366.26  12345.50  "},
        LayoutCase{"float in an integer field", {I(3)}, {1.0f}, "***"},
        LayoutCase{"int in a real field", {F(4, 1)}, {1}, "****"}));

TEST(Layout, TwelveTimesFillSeventyTwoColumns)
{
    std::vector<FieldValue> times;
    for (int k = 1; k <= 12; ++k) times.emplace_back(static_cast<float>(k));
    // Twelve groups of one blank and an F5.2 field take 12 × 6 = 72 columns. The values 10.00 to
    // 12.00 still fit in five columns.
    const std::string line = format_fields({repeat(12, {X(1), F(5, 2)})}, times);
    EXPECT_EQ(line, "  1.00  2.00  3.00  4.00  5.00  6.00  7.00  8.00  9.00 10.00 11.00 12.00");
    EXPECT_EQ(line.size(), 72u);
}

TEST(FieldValues, TakesARangeOfAnArrayInOrder)
{
    std::array<float, 5> data{9.0f, 1.0f, 2.0f, 3.0f, 4.0f};
    FieldValues values;
    values.add(7);
    // The range arguments are a first and a last index, both included: (2, 3) adds data[2] and
    // data[3], after the 7 already added.
    values.add_range(data, 2, 3);
    ASSERT_EQ(values.view().size(), 3u);
    // view() holds variants, so each entry is read back with the type it was added as.
    EXPECT_EQ(std::get<int>(values.view()[0]), 7);
    EXPECT_EQ(std::get<float>(values.view()[1]), 2.0f);
    EXPECT_EQ(std::get<float>(values.view()[2]), 3.0f);

    FieldValues outside;
    // The last index is clamped to the array, so (3, 99) adds only data[3] and data[4].
    outside.add_range(data, 3, 99); // stops at the array's end
    EXPECT_EQ(outside.view().size(), 2u);
}

} // namespace
} // namespace trialsim
