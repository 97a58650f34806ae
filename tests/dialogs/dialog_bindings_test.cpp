/*
 * Checks that every input dialog's edit controls open showing the design entry text their template
 * names. Each key from design_keys gets its own token written into a fresh TrialDesign. The dialog
 * is then opened through its edit operation on a new scripted layer with nothing queued. Each edit
 * control's shown text is compared with the token for its named entry text, or with empty text for
 * controls listed in `empty`. Dialogs whose fields depend on a choice are opened once per choice
 * value.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "design/design_keys.h"
#include "design/trial_design.h"
#include "dialogs/dialog_catalog.h"
#include "dialogs/dialog_resources.h"
#include "dialogs/input_dialogs.h"
#include "platform/headless/headless_dialog_layer.h"

namespace trialsim {
namespace {

namespace r = resource;

/// A token per entry text, short enough for the 6-character fields.
std::string token(std::size_t index)
{
    // Index 12 gives "#12"; every index below 100000 fits in six characters.
    std::string text(1, '#');
    text.append(std::to_string(index));
    return text;
}

std::string token_of(std::string_view entry_text)
{
    // A key named N matches the entry text "N_text", and that key's index picks the token.
    const auto fields = design_keys();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (std::string(fields[i].name) + "_text" == entry_text) return token(i);
    // An unknown entry text records a failure but still returns empty text, so the comparison runs
    // and names the control.
    ADD_FAILURE() << "no entry text " << entry_text;
    return {};
}

// One parameter case: the edit operation to call, the template it must open first, an optional
// choice to set, and the edit controls expected to show nothing.
struct Opening {
    const char* name;
    void (*edit)(TrialDesign&, DialogLayer&);
    int template_id;
    int TrialDesign::*choice; // set to `value` before opening, if not nullptr
    int value;
    std::set<int> empty; // edits of the other choices
};

class DialogOpening : public testing::TestWithParam<Opening> {};

// With a distinct text in every entry text, each dialog's edit controls must
// show exactly the entry text its template names (or stay empty where they
// belong to a choice not stored).
TEST_P(DialogOpening, EachEditShowsTheEntryTextItsTemplateNames)
{
    const Opening& opening = GetParam();
    TrialDesign design;
    const auto fields = design_keys();
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i].write(design, token(i));
    // The choice is assigned after all tokens are written, so it holds `value` when the dialog
    // opens.
    if (opening.choice != nullptr) design.*opening.choice = opening.value;

    // A fresh layer with an empty script: the dialog ends as by the close box, and its record
    // keeps the texts it opened with.
    HeadlessDialogLayer layer;
    opening.edit(design, layer);
    ASSERT_FALSE(layer.opened_dialogs().empty());
    const OpenedDialog& shown = layer.opened_dialogs().front();
    // The first dialog opened must be the expected one; for stop boundaries that is the method
    // dialog.
    ASSERT_EQ(shown.template_id, opening.template_id);

    const DialogTemplate* layout = find_dialog_template(opening.template_id);
    for (const ControlTemplate& control : layout->controls) {
        if (control.kind != ControlKind::edit) continue;
        // Controls in `empty` must show "" whatever token their entry text holds.
        const std::string expected = opening.empty.contains(control.id) ? "" : token_of(control.entry_text);
        EXPECT_EQ(shown.text(control.id), expected) << control.id << " " << control.entry_text;
    }
}

using D = TrialDesign;

// `name` becomes the test name. With use-function choice 1 the B field stays empty, while choice 4
// shows it. Futility choice 1 hides the futility boundary. Alternative method 1 hides the hazard
// ratios, and 2 hides the alternative survival.
INSTANTIATE_TEST_SUITE_P(
    AllInputDialogs, DialogOpening,
    testing::Values(Opening{"interim", edit_interim_analysis, r::interim_dialog, nullptr, 0, {}},
                    Opening{"statistics", edit_test_statistics, r::statistics_dialog, nullptr, 0, {}},
                    Opening{"method", edit_stop_boundaries, r::method_dialog, nullptr, 0, {}},
                    Opening{"slud_wei", edit_error_spending, r::error_spending_dialog, nullptr, 0, {}},
                    Opening{"obrien_fleming",
                            edit_use_function,
                            r::use_function_dialog,
                            &D::use_function_choice,
                            1,
                            {r::use_function_b}},
                    Opening{"siegmund", edit_use_function, r::use_function_dialog, &D::use_function_choice, 4, {}},
                    Opening{"haybittle", edit_haybittle_b, r::haybittle_dialog, nullptr, 0, {}},
                    Opening{"futility_no",
                            edit_user_boundaries,
                            r::user_boundary_dialog,
                            &D::futility_choice,
                            1,
                            {r::user_futility_boundary}},
                    Opening{"futility_yes", edit_user_boundaries, r::user_boundary_dialog, &D::futility_choice, 2, {}},
                    Opening{"by_probabilities",
                            edit_survival_functions,
                            r::survival_dialog,
                            &D::alt_method_choice,
                            1,
                            {r::survival_hazard_ratios}},
                    Opening{"by_hazard_ratios",
                            edit_survival_functions,
                            r::survival_dialog,
                            &D::alt_method_choice,
                            2,
                            {r::survival_alt_survival}},
                    Opening{"censoring", edit_censoring_functions, r::censoring_dialog, nullptr, 0, {}},
                    Opening{"noncompliance", edit_noncompliance_rates, r::noncompliance_dialog, nullptr, 0, {}}),
    [](const testing::TestParamInfo<Opening>& param_info) { return std::string(param_info.param.name); });

} // namespace
} // namespace trialsim
