#include "report/field_format.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <variant>

namespace trialsim {

namespace {

std::string asterisks(int width) { return std::string(static_cast<std::size_t>(width > 0 ? width : 0), '*'); }

std::string right_aligned(const std::string& text, int width)
{
    if (static_cast<int>(text.size()) > width) return asterisks(width);
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// Adds one unit in the last place of a string of decimal digits; true when the
// carry runs out of the front (999 + 1).
bool increment_digits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

struct RoundedDecimal {
    std::string whole;    // no leading zeros; "0" below 1
    std::string fraction; // exactly `decimals` digits
};

// |value| rounded to `decimals` places, halfway cases away from zero. Every
// float is a binary fraction with at most 149 fractional bits, so 149 decimal
// places give its exact expansion and the rounding looks at the true digits.
RoundedDecimal round_magnitude(float value, int decimals)
{
    char buffer[256]; // up to 39 integer digits, the point, 149 decimals
    std::snprintf(buffer, sizeof buffer, "%.149f", std::fabs(static_cast<double>(value)));
    const std::string text = buffer;
    const std::size_t point = text.find('.');
    RoundedDecimal rounded{text.substr(0, point), text.substr(point + 1, static_cast<std::size_t>(decimals))};
    if (text[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
        if (increment_digits(rounded.fraction) && increment_digits(rounded.whole)) {
            rounded.whole.insert(rounded.whole.begin(), '1');
        }
    }
    return rounded;
}

class LineWriter {
public:
    explicit LineWriter(std::span<const FieldValue> values) : values_(values) {}

    // False once a numeric field finds no value left: the line ends there.
    bool write(std::span<const FieldElement> elements)
    {
        for (const FieldElement& element : elements) {
            switch (element.kind) {
            case FieldElement::Kind::literal: line += element.text; break;
            case FieldElement::Kind::blanks: line.append(static_cast<std::size_t>(element.width), ' '); break;
            case FieldElement::Kind::integer:
            case FieldElement::Kind::real:
                if (next_ == values_.size()) return false;
                line += numeric_field(element, values_[next_++]);
                break;
            case FieldElement::Kind::group:
                for (int r = 0; r < element.width; ++r) {
                    if (!write(element.group)) return false;
                }
                break;
            }
        }
        return true;
    }

    std::string line;

private:
    static std::string numeric_field(const FieldElement& element, const FieldValue& value)
    {
        if (element.kind == FieldElement::Kind::integer) {
            const int* number = std::get_if<int>(&value);
            return number ? format_integer_field(*number, element.width) : asterisks(element.width);
        }
        const float* number = std::get_if<float>(&value);
        return number ? format_real_field(*number, element.width, element.decimals) : asterisks(element.width);
    }

    std::span<const FieldValue> values_;
    std::size_t next_ = 0;
};

} // namespace

FieldElement lit(std::string_view text) { return {FieldElement::Kind::literal, text, 0, 0, {}}; }
FieldElement I(int width) { return {FieldElement::Kind::integer, {}, width, 0, {}}; }
FieldElement I_count(int width, int value)
{
    int needed = value < 0 ? 2 : 1;
    for (long long rest = value < 0 ? -static_cast<long long>(value) : value; rest >= 10; rest /= 10) ++needed;
    return I(needed > width ? needed : width);
}

FieldElement F_count(int width, int decimals, float value)
{
    for (int wide = width;; ++wide) {
        if (format_real_field(value, wide, decimals)[0] != '*' || wide >= width + 40) return F(wide, decimals);
    }
}

FieldLayout F_count_group(int count, std::span<const FieldValue> values, int width, int decimals, int blanks)
{
    FieldLayout layout;
    for (int j = 0; j < count; ++j) {
        const auto at = static_cast<std::size_t>(j);
        const float* value = at < values.size() ? std::get_if<float>(&values[at]) : nullptr;
        layout.push_back(value ? F_count(width, decimals, *value) : F(width, decimals));
        layout.push_back(X(blanks));
    }
    return layout;
}

FieldElement F(int width, int decimals) { return {FieldElement::Kind::real, {}, width, decimals, {}}; }
FieldElement X(int count) { return {FieldElement::Kind::blanks, {}, count, 0, {}}; }

FieldElement repeat(int count, std::initializer_list<FieldElement> elements)
{
    return {FieldElement::Kind::group, {}, count, 0, std::vector<FieldElement>(elements)};
}

std::string format_integer_field(int value, int width) { return right_aligned(std::to_string(value), width); }

std::string format_real_field(float value, int width, int decimals)
{
    if (decimals < 0 || decimals > 60) return asterisks(width);
    if (std::isnan(value)) return right_aligned("NaN", width);
    if (std::isinf(value)) return right_aligned(value < 0 ? "-Inf" : "Inf", width);
    const RoundedDecimal rounded = round_magnitude(value, decimals);
    const std::string sign = value < 0 ? "-" : "";
    std::string text = sign + rounded.whole + "." + rounded.fraction;
    if (static_cast<int>(text.size()) > width && rounded.whole == "0" && decimals > 0) {
        text = sign + "." + rounded.fraction;
    }
    return right_aligned(text, width);
}

std::string format_fields(const FieldLayout& layout, std::span<const FieldValue> values)
{
    LineWriter writer(values);
    writer.write(layout);
    return std::move(writer.line);
}

std::string format_fields(const FieldLayout& layout, std::initializer_list<FieldValue> values)
{
    return format_fields(layout, std::span<const FieldValue>(values.begin(), values.size()));
}

} // namespace trialsim
