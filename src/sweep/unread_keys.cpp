#include "sweep/unread_keys.h"

#include "design/design_keys.h"
#include "design/replaced_keys.h"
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

} // namespace

std::string why_key_is_unread(const TrialDesign& design, std::string_view name)
{
    if (const std::string_view reason = replacing_option(design, name); !reason.empty()) return std::string(reason);
    for (const DesignKey& key : design_keys())
        if (key.name == name) return why_unread(design, key.method, key.shown_for);
    for (const ChoiceKey& choice : choice_keys())
        if (choice.name == name) return why_unread(design, choice.method, {});
    return {};
}

} // namespace trialsim
