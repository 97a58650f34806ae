// trialsim-dialog-shots <directory>: opens every input dialog through its
// edit operation, filled with the sample design, then every help dialog, the
// introduction and the message boxes of the input dialogs, and writes a PNG
// picture of each into <directory>. Nothing is confirmed: every dialog is
// closed with its close box once its picture is taken.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "design/default_design.h"
#include "design/trial_design.h"
#include "dialog_grabber.h"
#include "dialogs/dialog_catalog.h"
#include "dialogs/dialog_resources.h"
#include "dialogs/entry_messages.h"
#include "dialogs/input_dialogs.h"
#include "platform/qt/qt_dialog_layer.h"
#include "platform/qt/qt_template_dialog.h"

namespace {

using namespace trialsim;
namespace r = resource;

struct Shot {
    Shot(const char* picture, std::function<void()> opener) : name(picture), open(std::move(opener)) {}
    Shot(const char* picture, std::function<void()> opener, const char* second_picture,
         std::function<void(QWidget&)> action)
        : name(picture), open(std::move(opener)), then_name(second_picture), then(std::move(action))
    {}

    const char* name; // nullptr: no picture of the first window
    std::function<void()> open;
    const char* then_name = nullptr; // a second window, opened by `then` on the first
    std::function<void(QWidget&)> then;
};

/// Clicks the push button `control_id` of a template dialog.
std::function<void(QWidget&)> click(int control_id)
{
    return [control_id](QWidget& dialog) {
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (button->property(qt::control_id_property) == QVariant(control_id)) button->click();
    };
}

std::function<void()> help_page(qt::QtDialogLayer& layer, int template_id)
{
    return [&layer, template_id] {
        const DialogHandle page = layer.create_dialog(dialog_template(template_id));
        layer.run_modal(page);
        layer.release_dialog(page);
    };
}

std::function<void()> message(qt::QtDialogLayer& layer, std::string_view text, std::string_view caption,
                              MessageIcon icon, MessageButtons buttons)
{
    return [=, &layer] { layer.show_message_box(no_dialog, text, caption, icon, buttons); };
}

std::vector<Shot> shots(TrialDesign& design, qt::QtDialogLayer& layer)
{
    auto edit = [&design, &layer](void (*operation)(TrialDesign&, DialogLayer&)) {
        return [&design, &layer, operation] { operation(design, layer); };
    };
    // "Next" on method 1 before the interim analysis category is complete.
    auto first_interim = [&design, &layer] {
        TrialDesign unconfirmed = design;
        unconfirmed.boundary_method_choice = 1;
        edit_stop_boundaries(unconfirmed, layer);
    };
    return {
        {"interim_analysis", edit(edit_interim_analysis)},
        {"test_statistics", edit(edit_test_statistics)},
        {"boundary_method", edit(edit_stop_boundaries)},
        {"slud_wei", edit(edit_error_spending)},
        {"use_function", edit(edit_use_function)},
        {"haybittle", edit(edit_haybittle_b)},
        {"user_boundaries", edit(edit_user_boundaries)},
        {"survival_functions", edit(edit_survival_functions)},
        {"censoring_functions", edit(edit_censoring_functions)},
        {"noncompliance_rates", edit(edit_noncompliance_rates)},
        {"help_interim_analysis", help_page(layer, r::interim_help)},
        {"help_test_statistics", help_page(layer, r::statistics_help)},
        {"help_boundaries", help_page(layer, r::boundary_help)},
        {"help_survival_functions", help_page(layer, r::survival_help)},
        {"help_censoring_functions", help_page(layer, r::censoring_help)},
        {"help_noncompliance_rates", help_page(layer, r::noncompliance_help)},
        {"introduction", help_page(layer, r::introduction_dialog)},
        {"message_illegal_entries", message(layer, illegal_entries_text, illegal_entries_caption, MessageIcon::stop,
                                            MessageButtons::retry_cancel)},
        {"message_incomplete_entries", message(layer, incomplete_entries_text, incomplete_entries_caption,
                                               MessageIcon::stop, MessageButtons::retry_cancel)},
        {nullptr, first_interim, "message_interim_first", click(r::method_next)},
    };
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setCursorFlashTime(0); // a steady cursor: the same pictures every time
    const QString directory = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("dialogs");
    if (!QDir().mkpath(directory)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(directory));
        return 1;
    }
    TrialDesign design;
    load_default_design(design);
    qt::QtDialogLayer layer;
    qt::DialogGrabber grabber(directory);
    const std::vector<Shot> all = shots(design, layer);
    int pictures = 0;
    for (const Shot& shot : all) {
        grabber.expect(QString::fromLatin1(shot.name), shot.then);
        if (shot.then_name != nullptr) grabber.expect(QString::fromLatin1(shot.then_name));
        pictures += (shot.name != nullptr) + (shot.then_name != nullptr);
        shot.open();
    }
    const bool complete = grabber.written() == pictures && grabber.failed() == 0;
    return complete ? 0 : 1;
}
