/*
 * Exercises HeadlessDialogLayer, which runs dialog templates without a screen. Steps queued with
 * press, type, select, close_box and answer are used up in order by run_modal and by message
 * boxes, and handlers attached to controls run when those controls are clicked. The layer records
 * each opened dialog's starting texts and exit value, and each message box with its answer and
 * reason. The tests fix the rules callers rely on: how a run ends with no handler or an empty
 * script, how read text is cut and padded, radio groups, nested dialogs, and which misuse throws
 * std::logic_error.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "dialogs/dialog_catalog.h"
#include "dialogs/dialog_resources.h"
#include "dialogs/template_builders.h"
#include "platform/headless/headless_dialog_layer.h"

namespace trialsim {
namespace {

namespace r = resource;

// The buffer is pre-filled with '?', so any position the layer left unwritten would show; the read
// returns exactly `length` characters.
std::string text_of(DialogLayer& layer, DialogHandle dialog, int control_id, std::size_t length)
{
    std::string buffer(length, '?');
    layer.get_control_text(dialog, control_id, buffer);
    return buffer;
}

class HeadlessLayer : public testing::Test {
protected:
    HeadlessDialogLayer layer;
    // Every test starts with a dialog built from the interim template.
    DialogHandle dialog = layer.create_dialog(dialog_template(r::interim_dialog));
};

TEST_F(HeadlessLayer, PushButtonWithoutHandlerEndsWithItsId)
{
    layer.press(r::interim_ok);
    // With no handler attached, a pressed push button ends the run with its own id.
    EXPECT_EQ(layer.run_modal(dialog), r::interim_ok);
}

TEST_F(HeadlessLayer, PressDefaultPressesTheDefaultButton)
{
    layer.press_default();
    EXPECT_EQ(layer.run_modal(dialog), r::interim_ok);
    const DialogHandle method = layer.create_dialog(dialog_template(r::method_dialog));
    layer.press_default();
    // The interim dialog's default is OK, but the method dialog's default is Next.
    EXPECT_EQ(layer.run_modal(method), r::method_next);
}

TEST_F(HeadlessLayer, CloseBoxActsAsTheCancelButton)
{
    int cancel_clicks = 0;
    // The handler exits with ten times the id it gets, so the expected 20 is the cancel id times
    // ten, reached through the close box.
    layer.attach_handler(dialog, standard_cancel_id, [&](DialogHandle handle, int id, DialogEvent) {
        ++cancel_clicks;
        layer.exit_dialog(handle, id * 10);
    });
    layer.close_box();
    EXPECT_EQ(layer.run_modal(dialog), 20);
    EXPECT_EQ(cancel_clicks, 1);
}

TEST_F(HeadlessLayer, EndsAsByTheCloseBoxWhenTheScriptRunsOut)
{
    // Only a typing step is queued. Once it is used up, the run ends as by the close box with the
    // cancel id.
    layer.type(r::interim_seed, "5");
    EXPECT_EQ(layer.run_modal(dialog), standard_cancel_id);
    EXPECT_EQ(layer.steps_left(), 0u);
}

TEST_F(HeadlessLayer, EndsEvenWhenTheCancelHandlerKeepsTheDialogOpen)
{
    // The Cancel handler ignores the click, yet the run still ends once the script is empty.
    layer.attach_handler(dialog, standard_cancel_id, [](DialogHandle, int, DialogEvent) {});
    EXPECT_EQ(layer.run_modal(dialog), standard_cancel_id);
}

TEST_F(HeadlessLayer, HandlerGetsTheDialogAndControlAndCanReadTypedText)
{
    std::string read;
    layer.attach_handler(dialog, r::interim_ok, [&](DialogHandle handle, int id, DialogEvent event) {
        EXPECT_EQ(handle, dialog);
        EXPECT_EQ(id, r::interim_ok);
        EXPECT_EQ(event, DialogEvent::clicked);
        // The entry typed is 11 characters, but an 8-character buffer reads only "12345678".
        read = text_of(layer, handle, r::interim_seed, 8);
        layer.exit_dialog(handle, 77);
    });
    layer.type(r::interim_seed, "12345678901").press(r::interim_ok);
    EXPECT_EQ(layer.run_modal(dialog), 77);
    EXPECT_EQ(read, "12345678") << "cut to the buffer";
    // Number of sides was never typed, so its 4 characters read back as blanks.
    EXPECT_EQ(text_of(layer, dialog, r::interim_num_sides, 4), "    ") << "blank-padded, also after the run";
}

TEST_F(HeadlessLayer, RecordsTheTextsADialogOpensWith)
{
    // Text set before the run is what the record shows as opened; the typed "3" arrives only after
    // opening.
    layer.set_control_text(dialog, r::interim_num_analyses, "9");
    layer.type(r::interim_num_analyses, "3");
    layer.run_modal(dialog);
    ASSERT_EQ(layer.opened_dialogs().size(), 1u);
    const OpenedDialog& opened = layer.opened_dialogs().front();
    EXPECT_EQ(opened.template_id, r::interim_dialog);
    EXPECT_EQ(opened.text(r::interim_num_analyses), "9");
    EXPECT_EQ(opened.text(r::interim_seed), "");
    // One recorded text per edit control of the interim template.
    EXPECT_EQ(opened.texts.size(), 8u) << "every edit control";
    EXPECT_EQ(opened.exit_value, standard_cancel_id);
}

TEST_F(HeadlessLayer, ClickingARadioButtonSelectsItAndClearsTheOthersOfItsGroup)
{
    const DialogHandle survival = layer.create_dialog(dialog_template(r::survival_dialog));
    // The program selects by probabilities; the scripted click then selects by hazard ratios.
    layer.select_radio(survival, r::survival_by_probabilities);
    layer.select(r::survival_by_hazard_ratios);
    layer.run_modal(survival);
    const OpenedDialog& opened = layer.opened_dialogs().front();
    EXPECT_TRUE(opened.selected(r::survival_by_probabilities));
    EXPECT_FALSE(opened.selected(r::survival_by_hazard_ratios));

    // Opened again: the click of the script has moved the selection.
    layer.run_modal(survival);
    EXPECT_TRUE(layer.opened_dialogs().back().selected(r::survival_by_hazard_ratios));
    EXPECT_FALSE(layer.opened_dialogs().back().selected(r::survival_by_probabilities));
}

TEST_F(HeadlessLayer, RecordsMessageBoxesWithTheFieldReadLast)
{
    // Reads a field, then shows a box. Cancel exits the dialog, while Retry keeps it open for the
    // next press.
    layer.attach_handler(dialog, r::interim_ok, [&](DialogHandle handle, int, DialogEvent) {
        text_of(layer, handle, r::interim_accrual_rate, 60);
        const MessageAnswer answer =
            layer.show_message_box(handle, "text", "caption", MessageIcon::stop, MessageButtons::retry_cancel);
        if (answer == MessageAnswer::cancel) layer.exit_dialog(handle, standard_cancel_id);
    });
    // The single queued Retry answers the first box. The second box finds no answer left and gets
    // Cancel, so two presses give two boxes and the run ends with the cancel id.
    layer.press(r::interim_ok).press(r::interim_ok).answer(MessageAnswer::retry);
    EXPECT_EQ(layer.run_modal(dialog), standard_cancel_id);

    ASSERT_EQ(layer.message_boxes().size(), 2u);
    const ShownMessageBox& first = layer.message_boxes()[0];
    EXPECT_EQ(first.owner_template, r::interim_dialog);
    EXPECT_EQ(first.text, "text");
    EXPECT_EQ(first.caption, "caption");
    EXPECT_EQ(first.icon, MessageIcon::stop);
    EXPECT_EQ(first.buttons, MessageButtons::retry_cancel);
    // last_read_control is the field the handler read last before the box, here the accrual rate.
    EXPECT_EQ(first.last_read_control, r::interim_accrual_rate);
    EXPECT_EQ(first.last_read_template, r::interim_dialog);
    EXPECT_EQ(first.answer, MessageAnswer::retry);
    EXPECT_EQ(layer.message_boxes()[1].answer, MessageAnswer::cancel) << "unanswered Retry/Cancel box";
}

TEST_F(HeadlessLayer, AReasonGoesWithTheNextBoxOnly)
{
    layer.explain_next_message("survival must not increase");
    layer.show_message_box(no_dialog, "Entries are NOT valid.", "Illegal Entries", MessageIcon::stop,
                           MessageButtons::retry_cancel);
    layer.show_message_box(no_dialog, "Entries are NOT complete.", "Incomplete Entries", MessageIcon::stop,
                           MessageButtons::retry_cancel);
    ASSERT_EQ(layer.message_boxes().size(), 2u);
    EXPECT_EQ(layer.message_boxes()[0].text, "Entries are NOT valid.") << "the box keeps its own text";
    // The reason goes only to the box shown right after it; the second box gets none.
    EXPECT_EQ(layer.message_boxes()[0].reason, "survival must not increase");
    EXPECT_EQ(layer.message_boxes()[1].reason, "");

    layer.explain_next_message("forgotten");
    layer.reset();
    layer.show_message_box(no_dialog, "t", "c", MessageIcon::none, MessageButtons::ok);
    // front() is the box shown after reset, so reset also clears the recorded boxes.
    EXPECT_EQ(layer.message_boxes().front().reason, "") << "reset forgets a reason not yet shown";
}

TEST_F(HeadlessLayer, OkBoxOwnedByTheFrameIsAnsweredOk)
{
    // With no owning dialog, the owner template and last read control record as 0; an OK box with
    // nothing queued is answered OK.
    EXPECT_EQ(layer.show_message_box(no_dialog, "t", "c", MessageIcon::none, MessageButtons::ok), MessageAnswer::ok);
    EXPECT_EQ(layer.message_boxes().front().owner_template, 0);
    EXPECT_EQ(layer.message_boxes().front().last_read_control, 0);
}

TEST_F(HeadlessLayer, AnswerTheBoxDoesNotOfferIsAScriptFault)
{
    layer.answer(MessageAnswer::retry);
    // A queued Retry cannot answer a box that offers only OK, so showing that box throws.
    EXPECT_THROW(layer.show_message_box(no_dialog, "t", "c", MessageIcon::none, MessageButtons::ok), std::logic_error);
}

TEST_F(HeadlessLayer, NestedDialogTakesTheStepsWhileItRuns)
{
    // The help dialog runs inside the handler and uses up the help_ok press; later steps go back
    // to the outer dialog.
    layer.attach_handler(dialog, r::interim_help_button, [&](DialogHandle, int, DialogEvent) {
        const DialogHandle help = layer.create_dialog(dialog_template(r::interim_help));
        EXPECT_EQ(layer.run_modal(help), r::help_ok);
        layer.release_dialog(help);
    });
    layer.press(r::interim_help_button).press(r::help_ok).type(r::interim_seed, "1").press(r::interim_ok);
    EXPECT_EQ(layer.run_modal(dialog), r::interim_ok);
    ASSERT_EQ(layer.opened_dialogs().size(), 2u);
    EXPECT_EQ(layer.opened_dialogs()[1].template_id, r::interim_help);
    // The "1" typed after the help dialog closed reached the outer dialog's seed field.
    EXPECT_EQ(text_of(layer, dialog, r::interim_seed, 1), "1");
}

// The layer shows whatever template it is handed, not only the program's own.
TEST_F(HeadlessLayer, RunsATemplateThatIsNotTheProgramsOwn)
{
    // A template built with the template builders; its edit keeps 5 characters, so "abc" reads
    // back as "abc  ".
    static constexpr std::array controls{
        templates::label("Name"),
        templates::edit(7, "name_text", 5),
        templates::default_button(standard_ok_id, "OK"),
    };
    static constexpr DialogTemplate foreign{.id = 999, .title = "Foreign", .controls = controls};

    HeadlessDialogLayer own;
    const DialogHandle opened = own.create_dialog(foreign);
    own.type(7, "abc").press_default();
    EXPECT_EQ(own.run_modal(opened), standard_ok_id);
    EXPECT_EQ(text_of(own, opened, 7, 5), "abc  ");
    ASSERT_EQ(own.opened_dialogs().size(), 1U);
    EXPECT_EQ(own.opened_dialogs()[0].template_id, 999);
}

TEST_F(HeadlessLayer, ControlsOutsideTheTemplateOrOfAnotherKindAreScriptFaults)
{
    // 4711 is not in the template, and the seed field is an edit, not a radio button or a push
    // button.
    EXPECT_THROW(layer.set_control_text(dialog, 4711, "x"), std::logic_error);
    EXPECT_THROW(layer.select_radio(dialog, r::interim_seed), std::logic_error);
    EXPECT_THROW(layer.attach_handler(dialog, r::interim_seed, [](DialogHandle, int, DialogEvent) {}),
                 std::logic_error);
    // Queuing a press on an edit control is accepted; the throw comes only when run_modal reaches
    // that step.
    layer.press(r::interim_seed);
    EXPECT_THROW(layer.run_modal(dialog), std::logic_error);
}

} // namespace
} // namespace trialsim
