/*
 * Reads, checks and stores input fields for an open dialog. process_fields hands each field's
 * variant alternative to its process overload, in order. Each overload reads the control text,
 * runs check_entry_text, parses the value, applies the optional normalise rule and checks, and
 * writes to the design only after every test has passed. The typed text is stored last, through
 * field.text.
 */
#include "dialogs/field_processing.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "dialogs/entry_check.h"
#include "dialogs/entry_messages.h"

namespace trialsim
{
namespace
{

std::string_view view(const EntryBuffer& buffer)
{
    // The view covers exactly size() characters of the buffer; it does not stop at a terminator.
    return {buffer.data(), buffer.size()};
}

EntryBuffer read_control(OpenDialog& dialog, int control_id)
{
    EntryBuffer typed;
    dialog.layer.get_control_text(dialog.handle, control_id, typed);
    return typed;
}

// Returns false so that each failing step can end its overload with return refuse(...). An empty
// reason shows the box with no explanation.
bool refuse(OpenDialog& dialog, std::string_view reason = {})
{
    show_illegal_entries(dialog.layer, dialog.handle, reason);
    return false;
}

/// The reason `check` (if any) gives for refusing the field's value.
template <typename Check, typename... Value> Refusal refusal_of(Check check, const Value&... value)
{
    // A null check pointer means the field has no check. An empty Refusal counts as acceptance.
    return check != nullptr ? check(value...) : Refusal{};
}

/// Runs the entry check and shows the message box of a rejection.
bool passes_check(OpenDialog& dialog, const EntryBuffer& typed, EntryMode mode, int expected_count,
                  EntryBuffer& parse_text)
{
    switch (check_entry_text(view(typed), mode, expected_count, parse_text)) {
    case EntryStatus::accepted:
        return true;
    case EntryStatus::illegal:
        return refuse(dialog);
    case EntryStatus::incomplete:
        show_incomplete_entries(dialog.layer, dialog.handle);
        return false;
    }
    // Reached only for an EntryStatus outside the three cases. It counts as a rejection, with no
    // message shown.
    return false;
}

bool process(OpenDialog& dialog, const IntegerField& field)
{
    const EntryBuffer typed = read_control(dialog, field.control_id);
    EntryBuffer parse_text;
    if (!passes_check(dialog, typed, EntryMode::integer, 0, parse_text)) return false;
    const IntegerEntry entry = read_integer_entry(view(parse_text));
    if (entry.reading == IntegerReading::malformed) return refuse(dialog);
    // A well-formed entry that yields no value keeps the design's current value. For example, with
    // 4 stored, 4 goes on to the rule and the checks.
    int value = entry.reading == IntegerReading::value ? entry.value : dialog.design.*field.value;
    // The rule runs before the capacity test, so the capacity is compared with the normalised
    // count. For example, with capacity 20, a typed 25 is refused with "at most 20 allowed".
    if (field.normalise != nullptr) value = field.normalise(value);
    // The arrays that this count sizes hold `capacity` values: a larger count
    // is refused before anything of it is stored.
    if (field.capacity > 0 && value > field.capacity)
        return refuse(dialog, "at most " + std::to_string(field.capacity) + " allowed");
    if (const Refusal reason = refusal_of(field.check, value); !reason.empty()) return refuse(dialog, reason);
    // The value is stored before the text, and both are stored only after every test has passed.
    dialog.design.*field.value = value;
    field.text.write(dialog.design, view(typed));
    return true;
}

bool process(OpenDialog& dialog, const RealField& field)
{
    const EntryBuffer typed = read_control(dialog, field.control_id);
    EntryBuffer parse_text;
    if (!passes_check(dialog, typed, EntryMode::list, 1, parse_text)) return false;
    // List mode with an expected count of 1: exactly one number is read into a single float.
    float value = 0.0f;
    if (!read_list_entry(view(parse_text), std::span(&value, 1))) return refuse(dialog);
    if (field.normalise != nullptr) value = field.normalise(value);
    if (const Refusal reason = refusal_of(field.check, value); !reason.empty()) return refuse(dialog, reason);
    // The design-aware check sees the design with the earlier fields of the same OK already
    // stored, because process_fields stores each field before moving to the next.
    if (const Refusal reason = refusal_of(field.check_with_design, value, dialog.design); !reason.empty())
        return refuse(dialog, reason);
    dialog.design.*field.value = value;
    field.text.write(dialog.design, view(typed));
    return true;
}

bool process(OpenDialog& dialog, const ListField& field)
{
    const EntryBuffer typed = read_control(dialog, field.control_id);
    // The count is read from the design. For a count typed in the same dialog to apply, its field
    // must come earlier in the field list than this one.
    const int count = dialog.design.*field.count;
    EntryBuffer parse_text;
    if (!passes_check(dialog, typed, EntryMode::list, count, parse_text)) return false;
    const std::span<float> array = field.array(dialog.design);
    IntervalArray values{}; // the largest array of the design
    // Slot 0 is never read from the text; the values go to slots 1 to count. The array therefore
    // needs more than count slots: a count of 20 needs 21 or more, and the array must also fit in
    // IntervalArray.
    if (count < 1 || array.size() > values.size() || static_cast<std::size_t>(count) >= array.size())
        return refuse(dialog);
    // The rule and the check work on a copy, so that a refused list stores nothing.
    const std::span<float> working = std::span(values).first(array.size());
    // The copy carries slot 0 and the slots after count as they are stored, so the rule and the
    // check see the whole array.
    std::ranges::copy(array, working.begin());
    if (!read_list_entry(view(parse_text), working.subspan(1, static_cast<std::size_t>(count))))
        return refuse(dialog);
    // The rule may rewrite any slot, including slot 0 or every cutpoint (see field_rules.cpp).
    if (field.normalise != nullptr) field.normalise(working, count);
    if (const Refusal reason = refusal_of(field.check, std::span<const float>(working), count);
        !reason.empty())
        return refuse(dialog, reason);
    // The whole working copy goes back, slot 0 and the slots after count included.
    std::ranges::copy(working, array.begin());
    field.text.write(dialog.design, view(typed));
    return true;
}

} // namespace

bool process_field(OpenDialog& dialog, const InputField& field)
{
    // Dispatches on the variant's alternative to the matching process overload. An alternative
    // without an overload does not compile.
    return std::visit([&dialog](const auto& bound) { return process(dialog, bound); }, field);
}

bool process_fields(OpenDialog& dialog, std::span<const InputField> fields)
{
    // all_of stops at the first false. Fields after a rejected one are neither read nor stored,
    // while fields before it stay stored.
    return std::ranges::all_of(fields,
                               [&dialog](const InputField& field) { return process_field(dialog, field); });
}

} // namespace trialsim
