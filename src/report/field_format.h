#pragma once
// Field-formatted report lines: a layout of literal texts, integer fields (Iw),
// real fields (Fw.d), blanks (nX) and repeated groups r(...), filled left to
// right with a list of values.
//
// A layout is built from the small constructors below, e.g.
//     {lit("The seed = "), I(10)}
//     {lit("Times:"), repeat(12, {X(1), F(5, 2)})}
// and laid out by format_fields. When the values run out, the line ends just
// before the first integer or real field that has no value left; literals and
// blanks ahead of that field are still written, so a repeated group prints only
// as many values as there are. Values left over when the layout ends are not
// written.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace trialsim {

using FieldValue = std::variant<int, float>;

/// One element of a field-formatted layout. A literal's text is not copied: it
/// must outlive the layout (string literals do).
struct FieldElement {
    enum class Kind { literal, integer, real, blanks, group };
    Kind kind = Kind::literal;
    std::string_view text;           // literal
    int width = 0;                   // Iw, Fw.d: field width; nX: n; r(...): r
    int decimals = 0;                // Fw.d: d
    std::vector<FieldElement> group; // r(...): the repeated elements
};

using FieldLayout = std::vector<FieldElement>;

/// Literal text, written exactly as given.
FieldElement lit(std::string_view text);
/// Iw: an integer right-aligned in `width` columns.
FieldElement I(int width);
/// Iw for a count of subjects or events: `width` columns when `value` fits
/// them (the lines of the designs the field was laid out for stay as they
/// are), else as many columns as the number needs, never asterisks.
FieldElement I_count(int width, int value);
/// Fw.d: a real rounded to `decimals` decimals, right-aligned in `width` columns.
FieldElement F(int width, int decimals);
/// Fw.d for a number that grows with the subjects (an accrual rate, a
/// variance): `width` columns when `value` fits them, else as many as it
/// needs, never asterisks.
FieldElement F_count(int width, int decimals, float value);
/// r(count, {Fw.d, nX}) laid out for `values`, each field F_count of its value:
/// the same line as the group gives wherever the values fit.
FieldLayout F_count_group(int count, std::span<const FieldValue> values, int width, int decimals, int blanks);
/// nX: `count` blank columns.
FieldElement X(int count);
/// r(...): the elements repeated up to `count` times.
FieldElement repeat(int count, std::initializer_list<FieldElement> elements);

/// Iw: the decimal integer right-aligned in `width` columns, a minus sign when
/// negative; `width` asterisks when it needs more than `width` columns.
std::string format_integer_field(int value, int width);

/// Fw.d: the value rounded to `decimals` decimals (halfway cases away from
/// zero, on the exact binary value), right-aligned in `width` columns. The 0
/// before the decimal point of a magnitude below 1 is written only when the
/// field has room for it. A negative value keeps its minus sign even when it
/// rounds to zero (-0.001 in F6.2 is " -0.00"); IEEE -0.0 is not negative and
/// has none. `width` asterisks when the number does not fit; NaN and infinities
/// are written as "NaN", "Inf" and "-Inf" when they fit.
/// Requires 0 <= decimals <= 60.
std::string format_real_field(float value, int width, int decimals);

/// Lays out one line. An int given for a real field, or a float for an
/// integer field, is a writer's mistake and shows as asterisks.
std::string format_fields(const FieldLayout& layout, std::span<const FieldValue> values);
std::string format_fields(const FieldLayout& layout, std::initializer_list<FieldValue> values);

/// A short list of field values with fixed room, built without allocating.
class FieldValues {
public:
    static constexpr int capacity = 32;

    /// Adds one value; values beyond the capacity are dropped.
    void add(FieldValue value)
    {
        if (count_ < capacity) items_[static_cast<std::size_t>(count_++)] = value;
    }

    /// Adds values[first] to values[last] (none when last < first), keeping
    /// inside the array.
    template <std::size_t N> void add_range(const std::array<float, N>& values, int first, int last)
    {
        for (int j = first < 0 ? 0 : first; j <= last && j < static_cast<int>(N); ++j)
            add(values[static_cast<std::size_t>(j)]);
    }

    std::span<const FieldValue> view() const { return {items_.data(), static_cast<std::size_t>(count_)}; }

private:
    std::array<FieldValue, capacity> items_{};
    int count_ = 0;
};

} // namespace trialsim
