#pragma once
// A confirmed design as the contents of its design file, made from the
// design itself: the contents that parse_design_file would read from
// write_design_file's text of it, without the text in between. A sweep of a
// design that is in memory (the desktop program's power curve) starts from
// them.

#include <optional>
#include <string_view>

#include "design_files/design_file.h"

namespace trialsim
{

struct TrialDesign;

/// Every entry text of the design and its four radio choices.
DesignFileContents design_file_contents(const TrialDesign& design);

/// Where the contents hold the radio choice named `name` (method,
/// use_function, futility, alt_method); nullptr for another name.
std::optional<int> DesignFileChoices::*choice_slot(std::string_view name);

} // namespace trialsim
