#pragma once
// The per-user settings written when the frame window closes. Nothing reads
// them back: the program starts the same every time.

#include <string_view>

namespace trialsim {

class SettingsStore;

inline constexpr std::string_view settings_class_text = "Application Per-User Data";
inline constexpr std::string_view program_settings_group = "TrialSim";

/// Creates or opens the windowing layer's group and sets its "Messages" to
/// 0, then creates or opens the empty sub-group "TrialSim". A step the store
/// refuses is skipped silently, so that closing always goes on.
void store_window_settings(SettingsStore& store);

} // namespace trialsim
