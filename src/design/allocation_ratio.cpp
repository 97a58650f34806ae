#include "design/allocation_ratio.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace trialsim {

namespace {

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// A positive finite number written out in full, or nothing.
std::optional<float> positive_number(std::string_view text)
{
    text = trimmed(text);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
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

} // namespace trialsim
