#pragma once
// The check every input field passes before its value is read, and the
// reading itself. A field is read through a working buffer as wide as the
// widest entry text (a list's); OK refuses an entry longer than its own
// entry text before it gets here.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace trialsim {

/// The width of a list's entry text (list_text_length).
inline constexpr std::size_t entry_buffer_length = 240;
using EntryBuffer = std::array<char, entry_buffer_length>;

enum class EntryStatus { accepted = 0, illegal = 1, incomplete = 2 };

/// integer: one whole number is expected; list: exactly `expected_count` numbers.
enum class EntryMode { integer, list };

/// Checks `text` (the working buffer; shorter texts count as blank-padded, longer
/// ones are cut to entry_buffer_length characters).
///   - Blank text: incomplete.
///   - Integer mode: every character up to the last non-blank one is a digit, a
///     blank, a comma, or a minus sign followed by a digit; else illegal.
///     `parse_text` is the text unchanged.
///   - List mode: with commas read as blanks, every character is a digit, a
///     blank, a decimal point not followed by another one, or a minus sign
///     followed by a digit; and the number of blank-separated values equals
///     `expected_count`; else illegal. `parse_text` is the text with blanks in
///     place of commas.
/// `parse_text` is written only when the result is accepted.
EntryStatus check_entry_text(std::string_view text, EntryMode mode, int expected_count, EntryBuffer& parse_text);

/// What reading a checked integer field gave.
enum class IntegerReading { value, empty, malformed };

struct IntegerEntry {
    IntegerReading reading = IntegerReading::empty;
    int value = 0;
};

/// Reads the first value of an accepted integer-mode `parse_text`: values are
/// separated by blanks or a comma, and a first non-blank comma means the first
/// value is empty (the field keeps its previous value). Malformed when the
/// first value is no whole number within 32 bits (for example 1-2).
IntegerEntry read_integer_entry(std::string_view parse_text);

/// Reads exactly `values.size()` blank-separated decimal numbers of an
/// accepted list-mode `parse_text` into `values`, in order, each rounded to
/// the nearest single-precision value. False, with `values` in an unspecified
/// state, when one of them is no number (1.2.3, 1-2, ".") or beyond the
/// single-precision range, or when there are fewer numbers.
bool read_list_entry(std::string_view parse_text, std::span<float> values);

/// How many values a text holds: runs of characters between blanks and commas.
int values_in(std::string_view text);

} // namespace trialsim
