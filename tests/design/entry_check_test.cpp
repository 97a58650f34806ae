#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/entry_check.h"

namespace trialsim {
namespace {

std::string_view view(const EntryBuffer& buffer) { return {buffer.data(), buffer.size()}; }

std::string padded(std::string_view text)
{
    std::string result(text.substr(0, entry_buffer_length));
    result.resize(entry_buffer_length, ' ');
    return result;
}

// The documented behaviour of the entry check, one row per text: the result,
// and for accepted texts the values read from the parse text.
struct ListCase {
    const char* text;
    int expected_count;
    EntryStatus status;
    std::vector<float> values;
};

class ListEntry : public testing::TestWithParam<ListCase> {};

TEST_P(ListEntry, ChecksAndReads)
{
    const ListCase& c = GetParam();
    EntryBuffer parse_text;
    ASSERT_EQ(check_entry_text(c.text, EntryMode::list, c.expected_count, parse_text), c.status);
    if (c.status != EntryStatus::accepted) return;
    std::vector<float> values(static_cast<std::size_t>(c.expected_count));
    ASSERT_TRUE(read_list_entry(view(parse_text), values));
    EXPECT_EQ(values, c.values);
}

INSTANTIATE_TEST_SUITE_P(
    Documented, ListEntry,
    testing::Values(ListCase{"0.5, 0.25", 2, EntryStatus::accepted, {0.5f, 0.25f}},
                    ListCase{"0.5 0.25", 2, EntryStatus::accepted, {0.5f, 0.25f}},
                    ListCase{"0.5,,0.25", 2, EntryStatus::accepted, {0.5f, 0.25f}},
                    ListCase{".5", 1, EntryStatus::accepted, {0.5f}},
                    ListCase{"-0.5", 1, EntryStatus::accepted, {-0.5f}}, ListCase{"-.5", 1, EntryStatus::illegal, {}},
                    ListCase{"1..2", 1, EntryStatus::illegal, {}}, ListCase{"+1", 1, EntryStatus::illegal, {}},
                    ListCase{"2e3", 1, EntryStatus::illegal, {}}, ListCase{"1/2", 1, EntryStatus::illegal, {}},
                    ListCase{"1, 2", 3, EntryStatus::illegal, {}},
                    // Separators in any mix, a leading comma, leading and trailing blanks.
                    ListCase{" ,1 ,, 2,3 ", 3, EntryStatus::accepted, {1.0f, 2.0f, 3.0f}},
                    ListCase{"  7.", 1, EntryStatus::accepted, {7.0f}},
                    // A value count above the expected one is as wrong as one below it.
                    ListCase{"1 2 3", 2, EntryStatus::illegal, {}},
                    // A tab is no blank.
                    ListCase{"1\t2", 2, EntryStatus::illegal, {}}, ListCase{"-", 1, EntryStatus::illegal, {}},
                    ListCase{"5-", 1, EntryStatus::illegal, {}}, ListCase{"0.1 1e", 2, EntryStatus::illegal, {}},
                    // 0.1 is read as the nearest single-precision value, as 0.1f is.
                    ListCase{"0.1", 1, EntryStatus::accepted, {0.1f}}));

struct IntegerCase {
    const char* text;
    EntryStatus status;
    IntegerReading reading;
    int value;
};

class IntegerEntryCheck : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerEntryCheck, ChecksAndReads)
{
    const IntegerCase& c = GetParam();
    EntryBuffer parse_text;
    ASSERT_EQ(check_entry_text(c.text, EntryMode::integer, 99, parse_text), c.status);
    if (c.status != EntryStatus::accepted) return;
    EXPECT_EQ(view(parse_text), padded(c.text)) << "integer mode keeps the text, commas included";
    const IntegerEntry entry = read_integer_entry(view(parse_text));
    EXPECT_EQ(entry.reading, c.reading);
    if (c.reading == IntegerReading::value) {
        EXPECT_EQ(entry.value, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Documented, IntegerEntryCheck,
                         testing::Values(IntegerCase{"3.0", EntryStatus::illegal, {}, 0},
                                         IntegerCase{"-4", EntryStatus::accepted, IntegerReading::value, -4},
                                         IntegerCase{"5 7", EntryStatus::accepted, IntegerReading::value, 5},
                                         IntegerCase{",5", EntryStatus::accepted, IntegerReading::empty, 0},
                                         IntegerCase{"  ,5", EntryStatus::accepted, IntegerReading::empty, 0},
                                         IntegerCase{"5,7", EntryStatus::accepted, IntegerReading::value, 5},
                                         IntegerCase{"  12", EntryStatus::accepted, IntegerReading::value, 12},
                                         IntegerCase{"+3", EntryStatus::illegal, {}, 0},
                                         IntegerCase{"3-", EntryStatus::illegal, {}, 0},
                                         IntegerCase{"- 3", EntryStatus::illegal, {}, 0},
                                         IntegerCase{"1e3", EntryStatus::illegal, {}, 0},
                                         // The count is not examined in integer mode.
                                         IntegerCase{"1 2 3 4", EntryStatus::accepted, IntegerReading::value, 1}));

// Texts the check lets through but that are no number are refused when read.
INSTANTIATE_TEST_SUITE_P(
    NoNumber, IntegerEntryCheck,
    testing::Values(IntegerCase{"1-2", EntryStatus::accepted, IntegerReading::malformed, 0},
                    IntegerCase{"2147483647", EntryStatus::accepted, IntegerReading::value, 2147483647},
                    IntegerCase{"-2147483648", EntryStatus::accepted, IntegerReading::value, -2147483647 - 1},
                    IntegerCase{"2147483648", EntryStatus::accepted, IntegerReading::malformed, 0},
                    IntegerCase{"-99999999999", EntryStatus::accepted, IntegerReading::malformed, 0}));

TEST(ListEntryReading, RefusesTextsThatPassTheCheckButAreNoNumber)
{
    for (const char* text : {"1.2.3", "1-2", ".", "1.-2", "1-2-3", "1000000000000000000000000000000000000000"}) {
        EntryBuffer parse_text;
        ASSERT_EQ(check_entry_text(text, EntryMode::list, 1, parse_text), EntryStatus::accepted) << text;
        float value = 0.0f;
        EXPECT_FALSE(read_list_entry(view(parse_text), std::span(&value, 1))) << text;
    }
}

TEST(ListEntryReading, ReadsNumbersBelowSinglePrecisionAsZero)
{
    EntryBuffer parse_text;
    const char* text = "0.00000000000000000000000000000000000000000000000001";
    ASSERT_EQ(check_entry_text(text, EntryMode::list, 1, parse_text), EntryStatus::accepted);
    float value = 1.0f;
    ASSERT_TRUE(read_list_entry(view(parse_text), std::span(&value, 1)));
    EXPECT_EQ(value, 0.0f);
}

TEST(EntryCheck, BlankOrEmptyTextIsIncompleteInBothModes)
{
    for (const char* text : {"", " ", "      ", "                                                            "}) {
        EntryBuffer parse_text;
        EXPECT_EQ(check_entry_text(text, EntryMode::integer, 1, parse_text), EntryStatus::incomplete);
        EXPECT_EQ(check_entry_text(text, EntryMode::list, 1, parse_text), EntryStatus::incomplete);
    }
}

TEST(EntryCheck, CommasOnlyAreNoValues)
{
    EntryBuffer parse_text;
    EXPECT_EQ(check_entry_text(",,", EntryMode::list, 0, parse_text), EntryStatus::accepted);
    EXPECT_EQ(check_entry_text(",,", EntryMode::list, 1, parse_text), EntryStatus::illegal);
}

TEST(EntryCheck, ListParseTextHasBlanksForCommas)
{
    EntryBuffer parse_text;
    ASSERT_EQ(check_entry_text("1,2,,3", EntryMode::list, 3, parse_text), EntryStatus::accepted);
    EXPECT_EQ(view(parse_text), padded("1 2  3"));
}

// Only the first entry_buffer_length characters count (OK refuses a longer
// entry before it gets here): the next character is never looked at, and a
// value cut at the last column is counted and read in its cut form.
TEST(EntryCheck, JudgesOnlyTheBufferWidth)
{
    // Values "1," up to two columns before the end, then "25" ends at the last column and "67" falls beyond.
    constexpr int ones = static_cast<int>(entry_buffer_length) / 2 - 1;
    std::string text;
    for (int i = 0; i < ones; ++i) text += "1,";
    text += "2567";
    ASSERT_EQ(text.size(), entry_buffer_length + 2);

    EntryBuffer parse_text;
    ASSERT_EQ(check_entry_text(text, EntryMode::list, ones + 1, parse_text), EntryStatus::accepted);
    std::vector<float> values(static_cast<std::size_t>(ones + 1));
    ASSERT_TRUE(read_list_entry(view(parse_text), values));
    EXPECT_EQ(values.back(), 25.0f);

    EXPECT_EQ(check_entry_text(text + "x", EntryMode::list, ones + 1, parse_text), EntryStatus::accepted)
        << "a bad character beyond the buffer is not seen";
}

// A minus sign or decimal point in the last column is followed by the blank
// beyond the buffer.
TEST(EntryCheck, CharacterInTheLastColumnIsFollowedByABlank)
{
    const std::string fill(entry_buffer_length - 1, ' ');
    EntryBuffer parse_text;
    EXPECT_EQ(check_entry_text(fill + "-5", EntryMode::list, 1, parse_text), EntryStatus::illegal);
    EXPECT_EQ(check_entry_text(fill + "-5", EntryMode::integer, 1, parse_text), EntryStatus::illegal);
    EXPECT_EQ(check_entry_text(fill + ".", EntryMode::list, 1, parse_text), EntryStatus::accepted);
}

} // namespace
} // namespace trialsim
