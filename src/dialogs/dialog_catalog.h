#pragma once
// The program's own dialog templates: the input dialogs, their help pages and
// the introduction, numbered by dialogs/dialog_resources.h.

#include <span>

#include "platform/dialog_templates.h"

namespace trialsim {

/// Every template of the program.
std::span<const DialogTemplate> dialog_templates();

/// The template with number `template_id`, or nullptr when there is none.
const DialogTemplate* find_dialog_template(int template_id);

/// The template with number `template_id`, which the program has: the numbers
/// of dialogs/dialog_resources.h. Any other number is a fault of the caller.
const DialogTemplate& dialog_template(int template_id);

/// The input dialogs' templates (input_dialog_templates.cpp).
std::span<const DialogTemplate> input_dialog_templates();

/// The help dialogs' and the introduction's templates (help_dialog_templates.cpp).
std::span<const DialogTemplate> help_dialog_templates();

} // namespace trialsim
