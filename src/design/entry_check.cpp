/*
 * Checks and reads an input field's text held in a fixed-width, blank-padded buffer.
 * check_entry_text pads the text, measures the used part, calls a blank text incomplete and tests
 * each used character by mode. List mode first turns commas into blanks and counts the values.
 * parse_text is written only for an accepted text, and read_integer_entry or read_list_entry then
 * read it with from_chars.
 */
#include "design/entry_check.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace trialsim {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

EntryBuffer to_buffer(std::string_view text)
{
    EntryBuffer buffer;
    buffer.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), buffer.size()), buffer.begin());
    return buffer;
}

/// Number of positions the check looks at: up to the last non-blank character.
std::size_t used_length(const EntryBuffer& buffer)
{
    const std::string_view all(buffer.data(), buffer.size());
    const auto last = all.find_last_not_of(' ');
    // An all-blank buffer gives 0 used positions, which check_entry_text reports as incomplete.
    return last == std::string_view::npos ? 0 : last + 1;
}

char next_char(const EntryBuffer& buffer, std::size_t position)
{
    // A position past the buffer's end reads as a blank, so a minus or point in the last position
    // sees a blank after it.
    return position + 1 < buffer.size() ? buffer[position + 1] : ' ';
}

bool integer_char_allowed(const EntryBuffer& buffer, std::size_t position)
{
    const char c = buffer[position];
    // A minus passes only right before a digit: "5-" is illegal, while "1-2" passes here and
    // read_integer_entry later finds it malformed.
    return is_digit(c) || c == ' ' || c == ',' || (c == '-' && is_digit(next_char(buffer, position)));
}

bool list_char_allowed(const EntryBuffer& copy, std::size_t position)
{
    const char c = copy[position];
    const char next = next_char(copy, position);
    // "1..2" is refused here, but "1.2.3" passes because each point is followed by a digit;
    // well_formed_decimal refuses it later.
    return is_digit(c) || c == ' ' || (c == '.' && next != '.') || (c == '-' && is_digit(next));
}

int count_values(const EntryBuffer& copy, std::size_t used)
{
    // A value starts at position 0 when that is non-blank, and after each blank followed by a
    // non-blank: " 1  2" counts 0 + 1 + 1 = 2.
    int count = copy[0] != ' ' ? 1 : 0;
    for (std::size_t i = 0; i + 1 < used; ++i)
        if (copy[i] == ' ' && copy[i + 1] != ' ') ++count;
    return count;
}

EntryStatus check_integer(const EntryBuffer& text, std::size_t used, EntryBuffer& parse_text)
{
    for (std::size_t i = 0; i < used; ++i)
        if (!integer_char_allowed(text, i)) return EntryStatus::illegal;
    parse_text = text;
    return EntryStatus::accepted;
}

EntryStatus check_list(const EntryBuffer& text, std::size_t used, int expected_count, EntryBuffer& parse_text)
{
    EntryBuffer copy = text;
    // Commas are replaced across the whole buffer, so parse_text holds no commas at all.
    std::ranges::replace(copy, ',', ' ');
    for (std::size_t i = 0; i < used; ++i)
        if (!list_char_allowed(copy, i)) return EntryStatus::illegal;
    if (count_values(copy, used) != expected_count) return EntryStatus::illegal;
    parse_text = copy;
    return EntryStatus::accepted;
}

/// A decimal number as typed: an optional leading minus, digits and at most
/// one decimal point, with at least one digit.
bool well_formed_decimal(std::string_view token)
{
    if (token.starts_with('-')) token.remove_prefix(1);
    return std::ranges::any_of(token, is_digit) && std::ranges::count(token, '.') <= 1 &&
           std::ranges::all_of(token, [](char c) { return is_digit(c) || c == '.'; });
}

/// Too small for single precision (no non-zero digit before the point) reads as
/// zero, as a typed 1.0E-50 would; too large is refused.
bool read_decimal(std::string_view token, float& value)
{
    if (!well_formed_decimal(token)) return false;
    const auto [end, error] =
        std::from_chars(token.data(), token.data() + token.size(), value, std::chars_format::fixed);
    // When from_chars reports out of range, a token with no non-zero digit before the point reads
    // as zero with its sign; any other token is refused.
    if (error == std::errc::result_out_of_range) {
        const std::string_view whole = token.substr(0, token.find('.'));
        if (whole.find_first_of("123456789") != std::string_view::npos) return false;
        value = token.starts_with('-') ? -0.0f : 0.0f;
        return true;
    }
    return error == std::errc{} && end == token.data() + token.size();
}

} // namespace

EntryStatus check_entry_text(std::string_view text, EntryMode mode, int expected_count, EntryBuffer& parse_text)
{
    const EntryBuffer buffer = to_buffer(text);
    const std::size_t used = used_length(buffer);
    if (used == 0) return EntryStatus::incomplete;
    return mode == EntryMode::integer ? check_integer(buffer, used, parse_text)
                                      : check_list(buffer, used, expected_count, parse_text);
}

IntegerEntry read_integer_entry(std::string_view parse_text)
{
    const auto start = parse_text.find_first_not_of(' ');
    // ",5" reads as empty, so the caller keeps the stored value.
    if (start == std::string_view::npos || parse_text[start] == ',') return {IntegerReading::empty, 0};
    std::string_view token = parse_text.substr(start);
    // The token ends at the first blank or comma: "7,8" reads 7.
    token = token.substr(0, token.find_first_of(" ,"));
    int value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // "1-2" stops parsing at the minus, so end falls short and it is malformed; a number beyond
    // int's range sets error.
    if (error != std::errc{} || end != token.data() + token.size()) return {IntegerReading::malformed, 0};
    return {IntegerReading::value, value};
}

int values_in(std::string_view text)
{
    int count = 0;
    bool in_value = false;
    for (const char c : text) {
        const bool separator = c == ' ' || c == ',';
        if (!separator && !in_value) ++count;
        in_value = !separator;
    }
    return count;
}

bool read_list_entry(std::string_view parse_text, std::span<float> values)
{
    std::size_t position = 0;
    for (float& value : values) {
        const auto start = parse_text.find_first_not_of(' ', position);
        if (start == std::string_view::npos) return false;
        // The last token has no blank after it: find gives npos, which min clamps to the text's
        // size.
        const auto end = std::min(parse_text.find(' ', start), parse_text.size());
        if (!read_decimal(parse_text.substr(start, end - start), value)) return false;
        position = end;
    }
    return true;
}

} // namespace trialsim
