/*
 * Writes reals with std::to_chars, whose default form is the shortest text that reads back to the
 * same value of the given type.
 */
#include "results/real_text.h"

#include <array>
#include <charconv>

namespace trialsim {

namespace {

template <typename Real> std::string shortest(Real value)
{
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc{} ? std::string(buffer.data(), end) : std::string();
}

} // namespace

std::string shortest_text(double value) { return shortest(value); }

std::string shortest_text(float value) { return shortest(value); }

double decimal_value(float value)
{
    const std::string text = shortest(value);
    double result = static_cast<double>(value);
    // If the text is empty or does not parse, from_chars leaves result as the plainly widened
    // float.
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

} // namespace trialsim
