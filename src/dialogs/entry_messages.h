#pragma once
// The two message boxes with which an input field is rejected. Both are owned
// by the dialog, show the stop icon and offer Retry and Cancel: Retry leaves
// the dialog open with everything as typed, Cancel exits it.

#include <string_view>

#include "design/entry_acceptance.h"
#include "platform/dialog_layer.h"

namespace trialsim {

inline constexpr std::string_view illegal_entries_text = not_valid_text;
inline constexpr std::string_view illegal_entries_caption = "Illegal Entries";
inline constexpr std::string_view incomplete_entries_text = not_complete_text;
inline constexpr std::string_view incomplete_entries_caption = "Incomplete Entries";

/// Shows "Entries are NOT valid." ("Illegal Entries"); on Cancel exits `dialog`
/// with the cancel id. A `reason`, when there is one, goes to the layer ahead
/// of the box (DialogLayer::explain_next_message); the box's text stays the same.
void show_illegal_entries(DialogLayer& layer, DialogHandle dialog, std::string_view reason = {});

/// Shows "Entries are NOT complete." ("Incomplete Entries"); on Cancel exits
/// `dialog` with the cancel id.
void show_incomplete_entries(DialogLayer& layer, DialogHandle dialog);

} // namespace trialsim
