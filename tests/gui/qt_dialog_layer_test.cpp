// The Qt dialog layer's own behaviour, which the dialogs' OK processing
// relies on: default push buttons, the close box, exit reading controls back,
// radio selection, handlers and nesting, message boxes, and threads.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QThread>

#include <array>
#include <ostream>
#include <string>

#include "dialog_driver.h"
#include "dialogs/dialog_catalog.h"
#include "dialogs/dialog_resources.h"
#include "dialogs/template_builders.h"
#include "platform/qt/gui_thread.h"
#include "platform/qt/qt_dialog_layer.h"
#include "platform/qt/qt_template_dialog.h"

namespace trialsim {
namespace {

namespace r = resource;
using gui_testing::UserScript;

std::string text_of(DialogLayer& layer, DialogHandle dialog, int control_id, std::size_t length)
{
    std::string buffer(length, '?');
    layer.get_control_text(dialog, control_id, buffer);
    return buffer;
}

class QtLayer : public ::testing::Test {
protected:
    QtLayer() { gui_testing::application(); }

    /// Creates a dialog of `template_id`, runs it from the program thread
    /// while `script` is played, and returns its exit value.
    int run(int template_id, const UserScript& script, const std::function<void(DialogHandle)>& prepare = {})
    {
        int exit_value = 0;
        gui_testing::run_from_program_thread(
            [&] {
                dialog = layer.create_dialog(dialog_template(template_id));
                if (prepare) prepare(dialog);
                exit_value = layer.run_modal(dialog);
            },
            script);
        return exit_value;
    }

    ~QtLayer() override
    {
        if (dialog != no_dialog) layer.release_dialog(dialog);
    }

    qt::QtDialogLayer layer;
    DialogHandle dialog = no_dialog;
};

// How a dialog without handlers ends: each row is what the user does and the exit value.
struct Ending {
    const char* name;
    int template_id;
    UserScript script;
    int exit_value;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class QtLayerEnding : public QtLayer, public ::testing::WithParamInterface<Ending> {};

TEST_P(QtLayerEnding, EndsWithTheExitValueOfTheDefaultBehaviour)
{
    EXPECT_EQ(run(GetParam().template_id, GetParam().script), GetParam().exit_value);
}

const Ending endings[] = {
    {"OkButtonEndsWithItsId", r::interim_dialog, UserScript().in(r::interim_dialog).click(r::interim_ok),
     r::interim_ok},
    {"HelpButtonEndsWithItsId", r::interim_dialog, UserScript().in(r::interim_dialog).click(r::interim_help_button),
     r::interim_help_button},
    {"CancelButtonEndsWithTwo", r::statistics_dialog, UserScript().in(r::statistics_dialog).click(2), 2},
    {"CloseBoxActsAsCancel", r::statistics_dialog, UserScript().in(r::statistics_dialog).close_box(), 2},
    {"EscapeActsAsCancel", r::survival_dialog, UserScript().in(r::survival_dialog).escape(), 2},
    {"EnterPressesTheDefaultButton", r::interim_dialog, UserScript().in(r::interim_dialog).enter(), r::interim_ok},
    {"EnterPressesNextInTheMethodDialog", r::method_dialog, UserScript().in(r::method_dialog).enter(), r::method_next},
    {"EnterPressesOkInAHelpDialog", r::boundary_help, UserScript().in(r::boundary_help).enter(), r::help_ok},
    {"HelpDialogOkEndsWithOne", r::interim_help, UserScript().in(r::interim_help).click(r::help_ok), r::help_ok},
    {"HelpDialogCloseBoxGivesTwo", r::censoring_help, UserScript().in(r::censoring_help).close_box(), 2},
    {"IntroductionOkEndsWithTwo", r::introduction_dialog,
     UserScript().in(r::introduction_dialog).click(r::introduction_ok), 2},
    {"IntroductionCloseBoxAsOk", r::introduction_dialog, UserScript().in(r::introduction_dialog).close_box(), 2},
};

INSTANTIATE_TEST_SUITE_P(Qt, QtLayerEnding, ::testing::ValuesIn(endings),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(QtLayer, CloseBoxCallsTheHandlerOfTheCancelButton)
{
    int cancel_clicks = 0;
    const int exit_value = run(r::interim_dialog, UserScript().in(r::interim_dialog).close_box(), [&](DialogHandle d) {
        layer.attach_handler(d, standard_cancel_id, [&](DialogHandle handle, int id, DialogEvent) {
            ++cancel_clicks;
            layer.exit_dialog(handle, id * 10);
        });
    });
    EXPECT_EQ(exit_value, 20);
    EXPECT_EQ(cancel_clicks, 1);
}

// The layer lays out whatever template it is handed, not only the program's own.
TEST_F(QtLayer, RunsATemplateThatIsNotTheProgramsOwn)
{
    static constexpr std::array controls{
        templates::label("Name"),
        templates::edit(7, "name_text", 5),
        templates::default_button(standard_ok_id, "OK"),
    };
    static constexpr DialogTemplate foreign{.id = 999, .title = "Foreign", .controls = controls};

    int exit_value = 0;
    gui_testing::run_from_program_thread(
        [&] {
            dialog = layer.create_dialog(foreign);
            exit_value = layer.run_modal(dialog);
        },
        UserScript().in(999).enter());
    EXPECT_EQ(exit_value, standard_ok_id);
}

// The OK handlers read the fields while the dialog runs; the layer reads
// every control back on exit, and the texts stay readable after the run.
TEST_F(QtLayer, TextsAreReadDuringTheRunAndAfterExitCutAndPadded)
{
    std::string read_in_handler;
    const int exit_value = run(r::interim_dialog,
                               UserScript()
                                   .in(r::interim_dialog)
                                   .expect_text(r::interim_seed, "666")
                                   .type(r::interim_seed, "-42")
                                   .type(r::interim_analysis_times, "1, 2, 3")
                                   .click(r::interim_ok),
                               [&](DialogHandle d) {
                                   layer.set_control_text(d, r::interim_seed, "666");
                                   layer.attach_handler(d, r::interim_ok, [&](DialogHandle handle, int, DialogEvent) {
                                       read_in_handler = text_of(layer, handle, r::interim_seed, 6);
                                       layer.exit_dialog(handle, 77);
                                   });
                               });
    EXPECT_EQ(exit_value, 77);
    EXPECT_EQ(read_in_handler, "-42   ");
    EXPECT_EQ(text_of(layer, dialog, r::interim_seed, 6), "-42   ");
    EXPECT_EQ(text_of(layer, dialog, r::interim_analysis_times, 4), "1, 2");
    EXPECT_EQ(text_of(layer, dialog, r::interim_num_analyses, 3), "   ") << "an edit never filled reads blank";
}

// A radio click selects the button first, then calls its handler; select_radio
// selects one button of a group and clears the others.
TEST_F(QtLayer, RadioClickSelectsThenCallsTheHandler)
{
    std::vector<std::pair<int, bool>> clicks; // id, selected when the handler ran
    run(r::method_dialog,
        UserScript()
            .in(r::method_dialog)
            .expect_checked(r::method_haybittle)
            .click(r::method_user)
            .expect_checked(r::method_user)
            .click(r::method_slud_wei)
            .expect_checked(r::method_slud_wei)
            .click(2),
        [&](DialogHandle d) {
            layer.select_radio(d, r::method_lan_demets);
            layer.select_radio(d, r::method_haybittle);
            for (int id : {r::method_slud_wei, r::method_user})
                layer.attach_handler(d, id, [&, d](DialogHandle, int clicked, DialogEvent) {
                    const auto* button = qobject_cast<QAbstractButton*>(layer.dialog_widget(d)->control(clicked));
                    clicks.emplace_back(clicked, button != nullptr && button->isChecked());
                });
        });
    EXPECT_EQ(clicks, (std::vector<std::pair<int, bool>>{{r::method_user, true}, {r::method_slud_wei, true}}));
}

// A handler runs on the GUI thread while the program thread waits in
// run_modal; a dialog it opens is owned by the running dialog, and the
// running one goes on once it has ended.
TEST_F(QtLayer, HandlerOpensANestedDialogOwnedByTheRunningOne)
{
    bool handler_on_gui_thread = false;
    int nested_exit = 0;
    const int exit_value =
        run(r::statistics_dialog,
            UserScript()
                .in(r::statistics_dialog)
                .type(r::statistics_rho, "0, 1")
                .click(r::statistics_help_button)
                .in(r::statistics_help)
                .expect_owner(r::statistics_dialog)
                .click(r::help_ok)
                .in(r::statistics_dialog)
                .expect_text(r::statistics_rho, "0, 1")
                .click(r::statistics_ok),
            [&](DialogHandle d) {
                layer.attach_handler(d, r::statistics_help_button, [&](DialogHandle, int, DialogEvent) {
                    handler_on_gui_thread = qt::on_gui_thread();
                    const DialogHandle help = layer.create_dialog(dialog_template(r::statistics_help));
                    nested_exit = layer.run_modal(help);
                    layer.release_dialog(help);
                });
            });
    EXPECT_TRUE(handler_on_gui_thread);
    EXPECT_EQ(nested_exit, r::help_ok);
    EXPECT_EQ(exit_value, r::statistics_ok);
}

TEST_F(QtLayer, DialogRunOutsideAnotherIsOwnedByTheFrame)
{
    QWidget frame;
    layer.set_frame(&frame);
    frame.setProperty(qt::template_id_property, 4242); // lets the script name the owner
    run(r::haybittle_dialog, UserScript().in(r::haybittle_dialog).expect_owner(4242).click(2));
}

// Message boxes: text, caption, icon and buttons as asked, owned by the dialog
// named; the answer is the button pressed, and the close box of a Retry/Cancel
// box answers Cancel.
TEST_F(QtLayer, MessageBoxesAnswerWithTheButtonPressed)
{
    std::vector<MessageAnswer> answers;
    const gui_testing::ExpectedBox prerequisite{"Read this first", "Caption", MessageIcon::none, MessageButtons::ok};
    run(r::haybittle_dialog,
        UserScript()
            .in(r::haybittle_dialog)
            .click(r::haybittle_ok)
            .answer(gui_testing::illegal_entries(), MessageAnswer::retry)
            .answer(gui_testing::incomplete_entries(), MessageAnswer::cancel)
            .answer(prerequisite, MessageAnswer::ok)
            .in(r::haybittle_dialog)
            .click(2),
        [&](DialogHandle d) {
            layer.attach_handler(d, r::haybittle_ok, [&](DialogHandle handle, int, DialogEvent) {
                answers.push_back(layer.show_message_box(handle, "Entries are NOT valid.", "Illegal Entries",
                                                         MessageIcon::stop, MessageButtons::retry_cancel));
                answers.push_back(layer.show_message_box(handle, "Entries are NOT complete.", "Incomplete Entries",
                                                         MessageIcon::stop, MessageButtons::retry_cancel));
                answers.push_back(layer.show_message_box(handle, "Read this first", "Caption", MessageIcon::none,
                                                         MessageButtons::ok));
            });
        });
    EXPECT_EQ(answers, (std::vector{MessageAnswer::retry, MessageAnswer::cancel, MessageAnswer::ok}));
}

TEST_F(QtLayer, CloseBoxAndEscapeOfARetryCancelBoxAnswerCancel)
{
    for (const UserScript& script : {UserScript().in(0).close_box(), UserScript().in(0).escape()}) {
        MessageAnswer answer = MessageAnswer::retry;
        gui_testing::run_from_program_thread(
            [&] {
                answer = layer.show_message_box(no_dialog, "Entries are NOT valid.", "Illegal Entries",
                                                MessageIcon::stop, MessageButtons::retry_cancel);
            },
            script);
        EXPECT_EQ(answer, MessageAnswer::cancel);
    }
}

// The introduction is shown from the Help menu, on the GUI thread itself.
TEST_F(QtLayer, RunsDirectlyOnTheGuiThread)
{
    int exit_value = 0;
    gui_testing::run_on_gui_thread(
        [&] {
            dialog = layer.create_dialog(dialog_template(r::introduction_dialog));
            exit_value = layer.run_modal(dialog);
        },
        UserScript().in(r::introduction_dialog).expect_owner(0).click(r::introduction_ok));
    EXPECT_EQ(exit_value, r::introduction_ok);
}

} // namespace
} // namespace trialsim
