#pragma once
// The "&About trialsim" command of the Help menu: which program this is, its
// version and its licence, in a message box.

#include <string>
#include <string_view>

namespace trialsim {

class WindowLayer;

inline constexpr std::string_view about_caption = "About trialsim";

/// The box's text: the program's name and version (the one that the results
/// files carry), what it does, and its licence.
std::string about_text();

/// Shows the box modally; returns when the user closes it. GUI thread.
void show_about(WindowLayer& windows);

} // namespace trialsim
