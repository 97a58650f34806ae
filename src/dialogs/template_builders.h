/*
 * Constexpr builders for ControlTemplate entries. control fills the fields every control shares
 * (kind, id, text and group). Each wrapper fixes the kind and then sets its own extra fields on
 * top, so a table can list each control as a single call.
 */
#pragma once
// Short constructors that keep the template tables readable.

#include "platform/dialog_layer.h"
#include "platform/dialog_templates.h"

namespace trialsim::templates {

constexpr ControlTemplate control(ControlKind kind, int id, std::string_view text, std::string_view group)
{
    ControlTemplate made;
    made.kind = kind;
    made.id = id;
    made.text = text;
    made.group = group;
    return made;
}

// Labels default to unaddressed_control, as group boxes always do, since group_box takes no id at
// all.
constexpr ControlTemplate label(std::string_view text, std::string_view group = {}, int id = unaddressed_control)
{
    return control(ControlKind::static_text, id, text, group);
}

constexpr ControlTemplate group_box(std::string_view caption, std::string_view enclosing = {})
{
    return control(ControlKind::group_box, unaddressed_control, caption, enclosing);
}

// An edit control has no caption: its initial entry_text and its length limit entry_length go in
// their own fields.
constexpr ControlTemplate edit(int id, std::string_view entry_text, int length, std::string_view group = {})
{
    ControlTemplate made = control(ControlKind::edit, id, {}, group);
    made.entry_text = entry_text;
    made.entry_length = length;
    return made;
}

// The radio's value is kept apart from its control id.
constexpr ControlTemplate radio(int id, std::string_view caption, int value, std::string_view group = {})
{
    ControlTemplate made = control(ControlKind::radio_button, id, caption, group);
    made.value = value;
    return made;
}

constexpr ControlTemplate button(int id, std::string_view caption)
{
    return control(ControlKind::push_button, id, caption, {});
}

constexpr ControlTemplate default_button(int id, std::string_view caption)
{
    ControlTemplate made = button(id, caption);
    made.is_default = true;
    return made;
}

// help_template names the template that this button opens, kept beside its id.
constexpr ControlTemplate help_button(int id, std::string_view caption, int help_template)
{
    ControlTemplate made = button(id, caption);
    made.help_template = help_template;
    return made;
}

// Uses standard_cancel_id, the same id the boundary method dialog passes to exit_dialog when it
// cancels.
constexpr ControlTemplate cancel_button(std::string_view caption = "Cancel")
{
    return button(standard_cancel_id, caption);
}

} // namespace trialsim::templates
