/*
 * Checks the static dialog catalog without running any dialog. It covers unique template numbers
 * and control ids, the total number of templates, and the buttons each input and help dialog
 * carries. It also checks that every edit control names an existing TrialDesign entry text with
 * the same stored length and that edit controls match the keys in number. The last checks are
 * radio value numbering and a few exact titles and labels. Only template data and design_keys are
 * read.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "design/design_keys.h"
#include "design/trial_design.h"
#include "dialogs/dialog_catalog.h"
#include "dialogs/dialog_resources.h"
#include "platform/dialog_layer.h"

namespace trialsim {
namespace {

namespace r = resource;

// Returns pointers into the template's own control list, in template order.
std::vector<const ControlTemplate*> controls_of_kind(const DialogTemplate& dialog, ControlKind kind)
{
    std::vector<const ControlTemplate*> found;
    for (const ControlTemplate& control : dialog.controls)
        if (control.kind == kind) found.push_back(&control);
    return found;
}

TEST(DialogTemplates, TemplateNumbersAndControlIdsAreUnique)
{
    std::set<int> numbers;
    for (const DialogTemplate& dialog : dialog_templates()) {
        EXPECT_TRUE(numbers.insert(dialog.id).second) << dialog.id;
        std::set<int> ids;
        for (const ControlTemplate& control : dialog.controls) {
            // Controls with the unaddressed id, such as plain labels, may repeat and are skipped.
            if (control.id != unaddressed_control) {
                EXPECT_TRUE(ids.insert(control.id).second) << dialog.id << ": " << control.id;
            }
        }
    }
    EXPECT_EQ(numbers.size(), 19u) << "eleven input dialogs, seven help dialogs, the introduction";
}

TEST(DialogTemplates, EveryInputDialogHasOneDefaultButtonCancelAndAHelpThatExists)
{
    for (const DialogTemplate& dialog : input_dialog_templates()) {
        const auto buttons = controls_of_kind(dialog, ControlKind::push_button);
        // Exactly one default button per input dialog: the one press_default presses.
        EXPECT_EQ(std::ranges::count_if(buttons, [](auto* b) { return b->is_default; }), 1) << dialog.id;
        const ControlTemplate* cancel = find_control(dialog, standard_cancel_id);
        ASSERT_NE(cancel, nullptr) << dialog.id;
        EXPECT_EQ(cancel->kind, ControlKind::push_button);
        // The first push button with a nonzero help_template counts as Help, and that page must
        // exist in the catalog.
        const auto help = std::ranges::find_if(buttons, [](auto* b) { return b->help_template != 0; });
        ASSERT_NE(help, buttons.end()) << dialog.id;
        EXPECT_NE(find_dialog_template((*help)->help_template), nullptr) << dialog.id;
    }
}

TEST(DialogTemplates, HelpDialogsCloseWithOkAndTheIntroductionWithId2)
{
    for (const DialogTemplate& dialog : help_dialog_templates()) {
        const auto buttons = controls_of_kind(dialog, ControlKind::push_button);
        ASSERT_EQ(buttons.size(), 1u) << dialog.id;
        EXPECT_EQ(buttons.front()->text, "OK");
        // Every help dialog has a single OK button with id 1, except the introduction, whose OK
        // has id 2.
        EXPECT_EQ(buttons.front()->id, dialog.id == r::introduction_dialog ? 2 : 1);
    }
    const DialogTemplate* introduction = find_dialog_template(r::introduction_dialog);
    ASSERT_NE(introduction, nullptr);
    EXPECT_EQ(controls_of_kind(*introduction, ControlKind::static_text).size(), 23u);
}

// Each edit control names the entry text it shows; its length must be the
// length of that text in TrialDesign, which is what a stored entry is cut to.
TEST(DialogTemplates, EditControlsNameExistingEntryTextsWithTheirLengths)
{
    int edits = 0;
    for (const DialogTemplate& dialog : input_dialog_templates()) {
        for (const ControlTemplate* edit : controls_of_kind(dialog, ControlKind::edit)) {
            ++edits;
            ASSERT_TRUE(edit->entry_text.ends_with("_text")) << edit->id;
            // Drops the five characters of "_text", so "x_text" becomes the key name "x".
            const std::string_view name = edit->entry_text.substr(0, edit->entry_text.size() - 5);
            const auto fields = design_keys();
            const auto field = std::ranges::find(fields, name, &DesignKey::name);
            ASSERT_NE(field, fields.end()) << name;
            TrialDesign design;
            // Writes 1000 characters, so reading back gives how many characters the field keeps
            // after cutting.
            field->write(design, std::string(1000, 'x'));
            EXPECT_EQ(static_cast<int>(field->read(design).size()), edit->entry_length) << name;
        }
    }
    // The total counts edit controls across all input dialogs; it equals the key count only if
    // there are as many edits as keys.
    EXPECT_EQ(edits, static_cast<int>(design_keys().size())) << "every entry text has its edit control";
}

TEST(DialogTemplates, RadioValuesRunFromOneInEachGroup)
{
    for (const DialogTemplate& dialog : input_dialog_templates()) {
        // The counter restarts only per dialog, so the radio buttons of a dialog must be numbered
        // 1, 2, 3 and so on over all of them, in template order.
        int expected = 1;
        for (const ControlTemplate* radio : controls_of_kind(dialog, ControlKind::radio_button))
            EXPECT_EQ(radio->value, expected++) << dialog.id << ": " << radio->id;
    }
}

// A few titles and labels whose blanks are easy to lose.
TEST(DialogTemplates, TitlesKeepTheirBlanks)
{
    EXPECT_EQ(find_dialog_template(r::statistics_dialog)->title, "Specification of Group Sequantial  Test Statistics");
    EXPECT_EQ(find_dialog_template(r::error_spending_dialog)->title,
              "Input the piecewise type I error for Slud and Wei method ");
    EXPECT_EQ(find_dialog_template(r::use_function_dialog)->title,
              "Choice of the Use Functions For Lan and Demets Generating Boundaries Method  ");
    EXPECT_EQ(find_dialog_template(r::introduction_dialog)->title,
              "Introduction to the Program             Instruction for Using the Program");
    EXPECT_EQ(find_control(*find_dialog_template(r::method_dialog), r::method_user)->text,
              "4.  None of above, user-specified  boundary");
    EXPECT_EQ(find_control(*find_dialog_template(r::user_boundary_dialog), r::user_futility_no)->text, "   No");
}

} // namespace
} // namespace trialsim
