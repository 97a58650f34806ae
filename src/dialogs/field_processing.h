#pragma once
// One step of an OK handler for one field: get the control's text into the
// 60-character working buffer, check it, read the value(s), apply the field's
// rule, store the value(s), then store the buffer cut to the entry text's
// length. A rejected field shows its message box and stores nothing.

#include <span>

#include "dialogs/input_dialog.h"
#include "dialogs/input_field.h"

namespace trialsim {

/// Processes one field; true when it was accepted and stored.
bool process_field(OpenDialog& dialog, const InputField& field);

/// Processes `fields` in order up to the first rejected one; true when all
/// were accepted.
bool process_fields(OpenDialog& dialog, std::span<const InputField> fields);

} // namespace trialsim
