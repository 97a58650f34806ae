// The report's two line layouts on any value: free format (free_real,
// free_integer, free_line) and field format (Iw, Fw.d, nX, r(...)). Besides the
// sanitizers' findings, the fuzzer holds the formatters to their contract: a
// field is exactly as wide as its layout says, and a number written reads
// back within the rounding that its digits allow.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "report/field_format.h"
#include "report/free_format.h"

namespace {

using namespace trialsim;

// Wider than any report line (300 characters) needs.
constexpr int widest_field = 320;

[[noreturn]] void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "report_format_fuzzer: %s: \"%s\"\n", what, text.c_str());
    std::abort();
}

// The input read from the front, little-endian; zeros once it runs out, so
// that every input means something and seeds are easy to write by hand.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T> T take()
    {
        std::uint8_t raw[sizeof(T)] = {};
        for (std::size_t i = 0; i < sizeof(T) && position_ < size_; ++i) raw[i] = data_[position_++];
        T value;
        std::memcpy(&value, raw, sizeof value);
        return value;
    }

    /// A whole number from `low` to `high`.
    int in_range(int low, int high) { return low + static_cast<int>(take<std::uint16_t>() % (high - low + 1)); }

    /// A length byte, then that many characters (fewer at the end).
    std::string text()
    {
        std::string text;
        for (int length = take<std::uint8_t>(); length > 0 && position_ < size_; --length)
            text += static_cast<char>(data_[position_++]);
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

bool all_asterisks(const std::string& text) { return text.find_first_not_of('*') == std::string::npos; }

double read_back(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || end != text.c_str() + text.size()) fail("a number written does not read back", text);
    return value;
}

void check_free_real(float value)
{
    const std::string text = free_real(value);
    if (text.size() != 15) fail("a free-format real is not 15 columns", text);
    if (!std::isfinite(value)) return;
    const std::string number = text.substr(text.find_first_not_of(' '));
    const std::string trimmed = number.substr(0, number.find_last_not_of(' ') + 1);
    // Seven significant digits: at most half a unit in the seventh digit.
    const double v = value;
    if (std::fabs(read_back(trimmed) - v) > 5.01e-7 * std::fabs(v))
        fail("a free-format real is not the value to 7 digits", text);
}

void check_free_integer(int value)
{
    const std::string text = free_integer(value);
    if (text.size() != 12 || std::strtol(text.c_str(), nullptr, 10) != value)
        fail("a free-format integer is not the value in 12 columns", text);
}

void check_integer_field(int value, int width)
{
    const std::string text = format_integer_field(value, width);
    if (static_cast<int>(text.size()) != std::max(width, 0)) fail("an Iw field is not w columns", text);
    if (!text.empty() && !all_asterisks(text) && std::strtol(text.c_str(), nullptr, 10) != value)
        fail("an Iw field is not the value", text);
}

void check_real_field(float value, int width, int decimals)
{
    const std::string text = format_real_field(value, width, decimals);
    if (static_cast<int>(text.size()) != std::max(width, 0)) fail("an Fw.d field is not w columns", text);
    if (text.empty() || all_asterisks(text) || !std::isfinite(value)) return;
    const std::string number = text.substr(text.find_first_not_of(' '));
    if (number.find('.') == std::string::npos ||
        number.size() - number.find('.') - 1 != static_cast<std::size_t>(decimals))
        fail("an Fw.d field has not d decimals", text);
    if ((value < 0) != (number.front() == '-')) fail("an Fw.d field has the wrong sign", text);
    const double v = value;
    const double half_unit = 0.5 * std::pow(10.0, -decimals);
    if (std::fabs(read_back(number) - v) > half_unit + 1e-15 * std::fabs(v))
        fail("an Fw.d field is not the value rounded to d decimals", text);
}

FieldElement element_of(Bytes& input, std::deque<std::string>& texts, int depth)
{
    switch (input.take<std::uint8_t>() % (depth < 3 ? 5 : 4)) {
    case 0: texts.push_back(input.text()); return lit(texts.back());
    case 1: return I(input.in_range(-2, 40));
    case 2: {
        const int width = input.in_range(-2, 70);
        return F(width, input.in_range(-2, 64));
    }
    case 3: return X(input.in_range(0, 40));
    default: {
        FieldElement group = repeat(input.in_range(0, 12), {});
        for (int i = input.take<std::uint8_t>() % 5; i > 0; --i)
            group.group.push_back(element_of(input, texts, depth + 1));
        return group;
    }
    }
}

void check_layout(Bytes& input)
{
    std::deque<std::string> texts;
    FieldLayout layout;
    for (int i = input.take<std::uint8_t>() % 9; i > 0; --i) layout.push_back(element_of(input, texts, 0));
    FieldValues values;
    for (int i = input.take<std::uint8_t>() % (FieldValues::capacity + 3); i > 0; --i) {
        if (input.take<std::uint8_t>() % 2)
            values.add(input.take<int>());
        else
            values.add(input.take<float>());
    }
    (void)format_fields(layout, values.view());
}

} // namespace

// The first byte chooses what is formatted; the rest are its values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes input(data, size);
    switch (input.take<std::uint8_t>() % 6) {
    case 0: check_free_real(input.take<float>()); break;
    case 1: check_free_integer(input.take<int>()); break;
    case 2: {
        const int number = input.take<int>();
        const float real = input.take<float>();
        const std::string text = input.text();
        (void)free_line({text, number, real, text});
        break;
    }
    case 3: {
        const int value = input.take<int>();
        check_integer_field(value, input.in_range(-2, widest_field));
        break;
    }
    case 4: {
        const float value = input.take<float>();
        const int width = input.in_range(-2, widest_field);
        check_real_field(value, width, input.in_range(0, 60));
        break;
    }
    default: check_layout(input); break;
    }
    return 0;
}
