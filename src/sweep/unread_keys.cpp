#include "sweep/unread_keys.h"

#include <array>

#include "design/accrual_pieces.h"
#include "design/design_keys.h"
#include "design/trial_design.h"

namespace trialsim {

namespace {

/// "method 3", and with `named` its value's name: "method 3 (Haybittle type)".
std::string condition_text(const ChoiceCondition& condition, bool named)
{
    const ChoiceKey* choice = find_choice_key(condition.choice);
    if (choice == nullptr) return {};
    std::string text = std::string(choice->name) + " " + std::to_string(condition.value);
    if (named) text += " (" + std::string(choice->name_of(condition.value)) + ")";
    return text;
}

/// Why a key that reads under `method` and, within it, `shown_for` is not
/// read by `design`; empty when it is.
std::string why_unread(const TrialDesign& design, const ChoiceCondition& method, const ChoiceCondition& shown_for)
{
    if (method.holds(design) && shown_for.holds(design)) return {};
    std::string only;
    if (method.choice != nullptr) only = condition_text(method, shown_for.choice == nullptr);
    if (shown_for.choice != nullptr) only += (only.empty() ? "" : " with ") + condition_text(shown_for, true);
    return "only " + only + " reads it";
}

// Keys whose values a design option replaces while it is in use.
struct ReplacedKey {
    std::string_view name;
    bool (*replaced)(const TrialDesign& design);
    std::string_view reason;
};

bool analyses_at_events(const TrialDesign& design) { return design.event_driven != 0; }

constexpr std::string_view pieces_reason = "the design accrues in pieces (accrual_lengths, accrual_rates) instead";

constexpr std::array<ReplacedKey, 3> replaced_keys{{
    {"analysis_times", analyses_at_events, "the analyses are at numbers of events (analysis_events) instead"},
    {"accrual_period", uses_accrual_pieces, pieces_reason},
    {"accrual_rate", uses_accrual_pieces, pieces_reason},
}};

} // namespace

std::string why_key_is_unread(const TrialDesign& design, std::string_view name)
{
    for (const ReplacedKey& key : replaced_keys)
        if (key.name == name && key.replaced(design)) return std::string(key.reason);
    for (const DesignKey& key : design_keys())
        if (key.name == name) return why_unread(design, key.method, key.shown_for);
    for (const ChoiceKey& choice : choice_keys())
        if (choice.name == name) return why_unread(design, choice.method, {});
    return {};
}

} // namespace trialsim
