/*
 * Shows the dialog layer's message boxes as QMessageBox. Caption, plain text and icon map
 * directly. The two button sets become OK or Retry/Cancel, with Retry as the default and Cancel,
 * or OK, as the Escape answer.
 */
#include "platform/qt/qt_message_box.h"

#include <QMessageBox>
#include <QString>

#include "platform/qt/qt_dialog_font.h"

namespace trialsim::qt {
namespace {

QString to_qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon qt_icon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::information: return QMessageBox::Information;
    case MessageIcon::stop: return QMessageBox::Critical;
    case MessageIcon::none: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageAnswer run_message_box(QWidget* owner, std::string_view text, std::string_view caption, MessageIcon icon,
                              MessageButtons buttons)
{
    const bool retry_cancel = buttons == MessageButtons::retry_cancel;
    QMessageBox box(qt_icon(icon), to_qstring(caption), to_qstring(text),
                    retry_cancel ? QMessageBox::Retry | QMessageBox::Cancel : QMessageBox::Ok, owner);
    // Closing this box never counts towards quitting the application when the last window closes.
    box.setAttribute(Qt::WA_QuitOnClose, false);
    // Markup in the message is shown literally, not rendered.
    box.setTextFormat(Qt::PlainText);
    box.setFont(dialog_font());
    box.setDefaultButton(retry_cancel ? QMessageBox::Retry : QMessageBox::Ok);
    box.setEscapeButton(retry_cancel ? QMessageBox::Cancel : QMessageBox::Ok);
    const int pressed = box.exec();
    // An OK box has one answer, whatever closed it.
    if (!retry_cancel) return MessageAnswer::ok;
    return pressed == QMessageBox::Retry ? MessageAnswer::retry : MessageAnswer::cancel;
}

} // namespace trialsim::qt
