#include "design_files/design_confirmation.h"

#include <string>
#include <vector>

#include "design/trial_design.h"
#include "dialogs/dialog_catalog.h"
#include "dialogs/dialog_resources.h"
#include "dialogs/input_dialogs.h"
#include "platform/headless/headless_dialog_layer.h"

namespace trialsim {

namespace {

namespace r = resource;

// One dialog the user goes through: its template, the file's choice that
// selects one of its radio buttons (if any), and the button that confirms it.
struct DialogPass {
    int template_id;
    std::optional<int> DesignFileChoices::*choice;
    int confirm_button;
};

struct CategoryConfirmation {
    DesignCategory category;
    void (*edit)(TrialDesign&, DialogLayer&);
    int TrialDesign::*complete;
};

constexpr CategoryConfirmation categories[] = {
    {DesignCategory::interim_analysis, edit_interim_analysis, &TrialDesign::interim_complete},
    {DesignCategory::test_statistics, edit_test_statistics, &TrialDesign::statistics_complete},
    {DesignCategory::stop_boundaries, edit_stop_boundaries, &TrialDesign::boundary_complete},
    {DesignCategory::survival_functions, edit_survival_functions, &TrialDesign::survival_complete},
    {DesignCategory::censoring_functions, edit_censoring_functions, &TrialDesign::censoring_complete},
    {DesignCategory::noncompliance_rates, edit_noncompliance_rates, &TrialDesign::noncompliance_complete},
};

DialogPass boundary_sub_dialog(int method)
{
    switch (method) {
    case 1: return {r::error_spending_dialog, nullptr, r::error_spending_ok};
    case 2: return {r::use_function_dialog, &DesignFileChoices::use_function, r::use_function_ok};
    case 3: return {r::haybittle_dialog, nullptr, r::haybittle_ok};
    default: return {r::user_boundary_dialog, &DesignFileChoices::futility, r::user_ok};
    }
}

std::vector<DialogPass> dialog_passes(DesignCategory category, const DesignFileContents& contents,
                                      const TrialDesign& design)
{
    switch (category) {
    case DesignCategory::interim_analysis: return {{r::interim_dialog, nullptr, r::interim_ok}};
    case DesignCategory::test_statistics: return {{r::statistics_dialog, nullptr, r::statistics_ok}};
    case DesignCategory::stop_boundaries: {
        const int method = contents.choices.method.value_or(design.boundary_method_choice);
        return {{r::method_dialog, &DesignFileChoices::method, r::method_next}, boundary_sub_dialog(method)};
    }
    case DesignCategory::survival_functions:
        return {{r::survival_dialog, &DesignFileChoices::alt_method, r::survival_ok}};
    case DesignCategory::censoring_functions: return {{r::censoring_dialog, nullptr, r::censoring_ok}};
    case DesignCategory::noncompliance_rates: return {{r::noncompliance_dialog, nullptr, r::noncompliance_ok}};
    }
    return {};
}

// The entry-text name a template's edit shows, as the design file names it.
std::string_view file_key(const ControlTemplate& control)
{
    std::string_view name = control.entry_text;
    constexpr std::string_view suffix = "_text";
    if (name.ends_with(suffix)) name.remove_suffix(suffix.size());
    return name;
}

void script_pass(const DialogPass& pass, DesignCategory category, const DesignFileContents& contents,
                 HeadlessDialogLayer& layer)
{
    const DialogTemplate* dialog = find_dialog_template(pass.template_id);
    const int choice = pass.choice ? (contents.choices.*pass.choice).value_or(0) : 0;  // 0: none given
    for (const ControlTemplate& control : dialog->controls) {
        if (control.kind == ControlKind::edit) {
            const EntryTextField* field = find_entry_text_field(category, file_key(control));
            const std::string* text = field ? contents.text_for(*field) : nullptr;
            if (text) layer.type(control.id, *text);
        } else if (control.kind == ControlKind::radio_button && choice != 0 && control.value == choice) {
            layer.select(control.id);
        }
    }
    layer.press(pass.confirm_button);
}

DesignFileProblem refusal(DesignCategory category, const HeadlessDialogLayer& layer)
{
    DesignFileProblem problem{std::string(category_name(category)), "", "the dialog was not confirmed"};
    if (layer.message_boxes().empty()) return problem;
    const ShownMessageBox& box = layer.message_boxes().back();
    problem.message = box.reason.empty() ? box.text : box.text + " (" + box.reason + ")";
    if (const DialogTemplate* dialog = find_dialog_template(box.last_read_template))
        if (const ControlTemplate* control = find_control(*dialog, box.last_read_control))
            problem.key = std::string(file_key(*control));
    return problem;
}

} // namespace

std::optional<DesignFileProblem> confirm_design_file(const DesignFileContents& contents, TrialDesign& design,
                                                     HeadlessDialogLayer& layer)
{
    for (const CategoryConfirmation& category : categories) {
        layer.reset();
        for (const DialogPass& pass : dialog_passes(category.category, contents, design))
            script_pass(pass, category.category, contents, layer);
        category.edit(design, layer);
        if (design.*category.complete != 1) return refusal(category.category, layer);
    }
    return std::nullopt;
}

} // namespace trialsim
