#pragma once
// Lays a template's controls out with Qt layouts, in the template's reading
// order. Group boxes enclose the controls that name them (nested where the
// template nests them); inside a group, a label and the edit it names share a
// row, label left, unless the label is too long to stand beside a field, when
// it stands above it. Notes and radio buttons take whole rows. Long static
// texts are paragraphs, wrapped to a fixed width; on pages of text the texts
// of one paragraph run into one (text_paragraphs.h). Push buttons form the
// bottom row: right-aligned, or centred when there is only one. The dialog
// takes the size its contents need and cannot be resized.

#include <map>

#include "platform/dialog_templates.h"

class QDialog;
class QWidget;

namespace trialsim::qt {

/// Creates the widgets of `layout`'s controls inside `dialog` (whose font is
/// already set) and returns the addressed ones by control id. Radio buttons
/// of one group box are exclusive; the default push button is the dialog's
/// default; '&' in a caption marks the mnemonic.
std::map<int, QWidget*> lay_out_controls(QDialog& dialog, const DialogTemplate& layout);

} // namespace trialsim::qt
