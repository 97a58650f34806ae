/*
 * A QDialog built from a dialog template. The constructor tags it with the template id, sets the
 * title and dialog font, and lets the builder create the controls; control() looks them up by id.
 * reject, which the close box and Escape reach, runs the close request instead of closing when one
 * is set.
 */
#include "platform/qt/qt_template_dialog.h"

#include <QString>

#include "platform/dialog_layer.h"
#include "platform/qt/qt_dialog_builder.h"
#include "platform/qt/qt_dialog_font.h"

namespace trialsim::qt {
namespace {

// A titled dialog with only a close box, and a fixed size on Windows.
constexpr Qt::WindowFlags popup_with_close_box = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                                 Qt::MSWindowsFixedSizeDialogHint;

} // namespace

// layout_ is a reference, so the template must outlive the dialog.
TemplateDialog::TemplateDialog(const DialogTemplate& layout, QWidget* owner)
    : QDialog(owner, popup_with_close_box), layout_(layout)
{
    // A dialog closing must never end the program: the frame decides that.
    setAttribute(Qt::WA_QuitOnClose, false);
    setProperty(template_id_property, layout.id);
    setWindowTitle(QString::fromUtf8(layout.title.data(), static_cast<qsizetype>(layout.title.size())));
    setFont(dialog_font());
    controls_ = lay_out_controls(*this, layout);
}

QWidget* TemplateDialog::control(int control_id) const
{
    const auto found = controls_.find(control_id);
    return found == controls_.end() ? nullptr : found->second;
}

void TemplateDialog::set_close_request(std::function<void()> request) { close_request_ = std::move(request); }

void TemplateDialog::reject()
{
    if (close_request_)
        close_request_();
    else
        done(standard_cancel_id);
}

} // namespace trialsim::qt
