#pragma once
// The windowing layer's unit numbers of the desktop program's windows.

namespace trialsim {

inline constexpr int title_unit = 1;  // the title window with the eight buttons
inline constexpr int output_unit = 2; // the output window with the report

} // namespace trialsim
