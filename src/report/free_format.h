#pragma once
// Free-format report lines: one leading blank, then each item directly after
// the previous one. Texts appear exactly as given; a real takes 15 columns with
// 7 significant digits; an integer is right-aligned in 12 columns.

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace trialsim {

using FreeItem = std::variant<std::string_view, int, float>;

/// A real in its 15-column free-format field. From 0.1 up to below 1.0E7 in
/// magnitude (and for 0) fixed-point: right-aligned in 11 columns with the
/// decimals that leave 7 significant digits, then 4 blanks (3.0 gives
/// "   3.000000    "). Otherwise the exponent form with a two-digit exponent.
std::string free_real(float value);

/// An integer right-aligned in 12 columns.
std::string free_integer(int value);

/// A whole free-format line: " " followed by the items.
std::string free_line(std::initializer_list<FreeItem> items);

} // namespace trialsim
