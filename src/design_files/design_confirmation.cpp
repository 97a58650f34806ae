/*
 * Confirms a parsed design file into a TrialDesign by running each category's dialog acceptance in
 * order. Each category gets an EntrySource that prefers the file's text and otherwise falls back
 * to what the dialog's edit would have shown. Stopping boundaries and survival functions also need
 * radio choices, which `chosen` takes from the file or else from the design's stored choice. The
 * first refused category ends the loop, and its refusal becomes a DesignFileProblem with a
 * one-line message.
 */
#include "design_files/design_confirmation.h"

#include <string>

#include "design/design_choices.h"
#include "design/entry_acceptance.h"
#include "design/trial_design.h"

namespace trialsim {

namespace {

/// The texts of one category's OK: the file's, else what the dialog's edit
/// showed when it opened, from the design as it was before this OK.
class FileEntries final : public EntrySource {
public:
    FileEntries(const DesignFileContents& contents, const TrialDesign& design) : contents_(contents), opened_(design) {}

    std::string_view text(const DesignKey& key) override
    {
        if (const std::string* given = contents_.text_for(key)) return *given;
        // A key that the stored radio choice hides reads as empty, just as its hidden edit would
        // open.
        return key.shown_for.holds(opened_) ? key.read(opened_) : std::string_view{};
    }

private:
    const DesignFileContents& contents_;
    // This is a copy, not a reference, taken when the source is built. The fallback texts
    // therefore stay as they were before this category's acceptance starts writing into the
    // design.
    const TrialDesign opened_;
};

int chosen(const DesignFileContents& contents, DesignCategory category, std::string_view name,
           const TrialDesign& design)
{
    // Each name passed here must name a choice key of the category, because the lookup result is
    // dereferenced without a check.
    const ChoiceKey& choice = *find_choice_key(category, name);
    // The fallback is read through the key's pointer to member, for example
    // &TrialDesign::futility_choice.
    return contents.choice_for(choice).value_or(design.*choice.choice);
}

Acceptance accept_boundaries(const DesignFileContents& contents, EntrySource& source, TrialDesign& design)
{
    constexpr DesignCategory category = DesignCategory::stop_boundaries;
    const int method = chosen(contents, category, "method", design);
    // The method is accepted first, so a refused method stops before any of its keys are read.
    if (auto refused = accept_boundary_method(method, design)) return refused;
    switch (method) {
    case method_error_spending: return accept_error_spending(source, design);
    case method_use_function:
        return accept_use_function(chosen(contents, category, "use_function", design), source, design);
    case method_haybittle: return accept_haybittle_b(source, design);
    // Method 4 (user boundaries) lands here, along with any other value that
    // accept_boundary_method let through.
    default: return accept_user_boundaries(chosen(contents, category, "futility", design), source, design);
    }
}

Acceptance accept_from_file(DesignCategory category, const DesignFileContents& contents, TrialDesign& design)
{
    // The source is built once per category from the design as the earlier categories left it.
    FileEntries source(contents, design);
    switch (category) {
    case DesignCategory::stop_boundaries: return accept_boundaries(contents, source, design);
    case DesignCategory::survival_functions:
        return accept_survival_functions(chosen(contents, category, "alt_method", design), source, design);
    default: return accept_category(category, source, design);
    }
}

std::string refusal_message(const EntryRefusal& refusal)
{
    std::string message;
    switch (refusal.problem) {
    case EntryProblem::not_valid: message = not_valid_text; break;
    case EntryProblem::not_complete: message = not_complete_text; break;
    case EntryProblem::analyses_first: message = "the number of analyses is not confirmed"; break;
    }
    // For example, a reason of "x" with not_valid gives not_valid_text followed by " (x)".
    return refusal.reason.empty() ? message : message + " (" + refusal.reason + ")";
}

} // namespace

std::optional<DesignFileProblem> confirm_design_file(const DesignFileContents& contents, TrialDesign& design)
{
    // Categories are visited in enum order, from 0 up to design_category_count - 1.
    for (int c = 0; c < design_category_count; ++c) {
        const auto category = static_cast<DesignCategory>(c);
        if (const Acceptance refused = accept_from_file(category, contents, design))
            return DesignFileProblem{std::string(category_name(category)),
                                     refused->key ? std::string(refused->key->name) : std::string(),
                                     refusal_message(*refused)};
    }
    return std::nullopt;
}

} // namespace trialsim
