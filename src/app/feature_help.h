#pragma once
// Help > "&Files, Charts and Runs...": one page on what the program does
// beyond its six input dialogs and SIMULATION (results and design files,
// charts, the power curve, the sample size, stopping a run, the keys), so
// that the introduction stays as it is.

#include <string>
#include <string_view>

namespace trialsim {

class WindowLayer;

inline constexpr std::string_view feature_help_caption = "Files, Charts and Runs";

/// The page's text, one paragraph per feature, each naming its command.
std::string feature_help_text();

/// Shows the page modally; returns when the user closes it. GUI thread.
void show_feature_help(WindowLayer& windows);

} // namespace trialsim
