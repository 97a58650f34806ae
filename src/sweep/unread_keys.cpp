#include "sweep/unread_keys.h"

#include <array>

#include "design/trial_design.h"

namespace trialsim
{

namespace
{

constexpr int siegmund_function = 4;

struct ReadingRule {
    std::string_view key;
    bool (*reads)(const TrialDesign&);
    std::string_view only;
};

constexpr std::array rules{
    ReadingRule{"error_spending", [](const TrialDesign& d) { return d.boundary_method == 1; },
                "only method 1 (Slud and Wei) reads it"},
    ReadingRule{"use_function", [](const TrialDesign& d) { return d.boundary_method == 2; },
                "only method 2 (use function) reads it"},
    ReadingRule{
        "siegmund_b",
        [](const TrialDesign& d) { return d.boundary_method == 2 && d.use_function == siegmund_function; },
        "only method 2 with use_function 4 (Siegmund) reads it"},
    ReadingRule{"haybittle_b", [](const TrialDesign& d) { return d.boundary_method == 3; },
                "only method 3 (Haybittle type) reads it"},
    ReadingRule{"upper_boundary", [](const TrialDesign& d) { return d.boundary_method == 4; },
                "only method 4 (your own boundaries) reads it"},
};

} // namespace

std::string why_key_is_unread(const TrialDesign& design, std::string_view name)
{
    for (const ReadingRule& rule : rules)
        if (rule.key == name && !rule.reads(design)) return std::string(rule.only);
    return {};
}

} // namespace trialsim
