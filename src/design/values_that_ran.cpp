/*
 * Gives the text a results file should show for a design value. Only type1_error is checked: when
 * the typed text parses as a number different from the stored one, the stored float is written in
 * shortest round-trip form.
 */
#include "design/values_that_ran.h"

#include <array>
#include <charconv>
#include <cstdlib>

#include "design/trial_design.h"

namespace trialsim {

namespace {

std::string shortest(float value)
{
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc{} ? std::string(buffer.data(), end) : std::string();
}

} // namespace

std::string text_that_ran(const TrialDesign& design, std::string_view key, std::string_view typed)
{
    if (key != "type1_error") return std::string(typed);
    const std::string text(typed);
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // Text that does not parse as a number, or that parses to exactly the stored value, is
    // returned as typed.
    if (end == text.c_str() || value == design.type1_error) return text;
    return shortest(design.type1_error);
}

} // namespace trialsim
