#include "design/allocation_ratio.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "design/entry_check.h"

namespace trialsim {

namespace {

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// One part of the ratio read as every field reads a number (a list of one
/// value: digits with at most one decimal point, no exponent), positive; or
/// nothing.
std::optional<float> positive_number(std::string_view text)
{
    EntryBuffer parse_text;
    if (check_entry_text(text, EntryMode::list, 1, parse_text) != EntryStatus::accepted) return std::nullopt;
    float value = 0.0f;
    if (!read_list_entry({parse_text.data(), parse_text.size()}, std::span(&value, 1))) return std::nullopt;
    if (!std::isfinite(value) || !(value > 0.0f)) return std::nullopt;
    return value;
}

} // namespace

Refusal accept_allocation_ratio(std::string_view text, TrialDesign& design)
{
    text = trimmed(text);
    float treatment = 1.0f;
    float control = 1.0f;
    if (!text.empty()) {
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) return "the ratio must be treatment:control, e.g. 2:1";
        const auto a = positive_number(text.substr(0, colon));
        const auto b = positive_number(text.substr(colon + 1));
        if (!a || !b) return "the ratio must be two positive numbers, treatment:control";
        // In double: the quotient of two floats far apart stays finite there.
        const double larger = std::max<double>(*a, *b);
        const double smaller = std::min<double>(*a, *b);
        if (!std::isfinite(*a + *b) || larger > largest_allocation_ratio * smaller)
            return "the ratio must be at most 100:1 either way";
        // The report echoes each part with two decimals in six places.
        if (smaller < smallest_allocation_part || larger > largest_allocation_part)
            return "each part must be from 0.01 to 999.99, as the report shows it";
        treatment = *a;
        control = *b;
    }
    design.allocation_treatment = treatment;
    design.allocation_control = control;
    return {};
}

int treatment_group_size(int n, float treatment, float control)
{
    // In double, so that n a / (a + b) is exact enough for halves to be halves.
    const double share = static_cast<double>(treatment) / (static_cast<double>(treatment) + control);
    return static_cast<int>(std::floor(static_cast<double>(n) * share + 0.5));
}

float treatment_share(const TrialDesign& design)
{
    return design.allocation_treatment / (design.allocation_treatment + design.allocation_control);
}

bool uses_allocation_ratio(const TrialDesign& design) { return !design.allocation_ratio_text.text().empty(); }

bool allocation_fills_both_groups(const TrialDesign& design, int n)
{
    if (!uses_allocation_ratio(design)) return true;
    const int treated = treatment_group_size(n, design.allocation_treatment, design.allocation_control);
    return treated >= 1 && n - treated >= 1;
}

} // namespace trialsim
