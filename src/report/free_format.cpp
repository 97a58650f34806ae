#include "report/free_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace trialsim {

namespace {

constexpr int real_width = 15;
constexpr int significant_digits = 7;

std::string right_aligned(const std::string& text, int width)
{
    if (static_cast<int>(text.size()) >= width) return text;
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// Decimal exponent of |value| once rounded to 7 significant digits, so that
// 9.9999999 counts as 10 and chooses its layout from there.
int rounded_exponent(double magnitude)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*e", significant_digits - 1, magnitude);
    return std::atoi(std::strchr(buffer, 'e') + 1);
}

// 0.ddddddd E+ee: the mantissa below 1 with seven digits, as the classic
// list-directed output writes reals outside the fixed range.
std::string exponent_form(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*e", significant_digits - 1, std::fabs(value));
    const std::string text = buffer; // d.dddddde±XX
    const std::string digits = text.substr(0, 1) + text.substr(2, significant_digits - 1);
    const int exponent = std::atoi(text.c_str() + text.find('e') + 1) + 1;
    char exponent_text[16];
    std::snprintf(exponent_text, sizeof exponent_text, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return right_aligned((value < 0 ? "-0." : "0.") + digits + exponent_text, real_width);
}

std::string fixed_form(double value, int decimals)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%#11.*f", decimals, value);
    return std::string(buffer) + "    ";
}

} // namespace

std::string free_real(float value)
{
    const double v = value;
    if (std::isnan(v)) return right_aligned("NaN", real_width);
    if (std::isinf(v)) return right_aligned(v < 0 ? "-Infinity" : "Infinity", real_width);
    if (v == 0.0) return fixed_form(0.0, significant_digits - 1);
    const int exponent = rounded_exponent(std::fabs(v));
    if (exponent < -1 || exponent > 6) return exponent_form(v);
    return fixed_form(v, significant_digits - 1 - exponent);
}

std::string free_integer(int value)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%12d", value);
    return buffer;
}

std::string free_line(std::initializer_list<FreeItem> items)
{
    std::string line = " ";
    for (const FreeItem& item : items) {
        if (const auto* text = std::get_if<std::string_view>(&item))
            line += *text;
        else if (const auto* number = std::get_if<int>(&item))
            line += free_integer(*number);
        else
            line += free_real(std::get<float>(item));
    }
    return line;
}

} // namespace trialsim
