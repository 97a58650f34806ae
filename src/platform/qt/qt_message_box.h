#pragma once
// The system message boxes of the dialog layer on Qt: text, caption, icon
// and buttons as the program asks for them, modal to their owner.

#include <string_view>

#include "platform/dialog_layer.h"

class QWidget;

namespace trialsim::qt {

/// Shows a modal message box owned by `owner` (nullptr: no owner) and returns
/// the button pressed. Retry is the default of Retry/Cancel; the close box
/// and Escape answer Cancel there, OK in an OK box. Call on the GUI thread.
MessageAnswer run_message_box(QWidget* owner, std::string_view text, std::string_view caption, MessageIcon icon,
                              MessageButtons buttons);

} // namespace trialsim::qt
