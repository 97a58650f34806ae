#pragma once
// A confirmed design as the contents of its design file, made from the
// design itself: the contents that parse_design_file would read from
// write_design_file's text of it, without the text in between. A sweep of a
// design that is in memory (the desktop program's power curve) starts from
// them.

#include "design_files/design_file.h"

namespace trialsim {

struct TrialDesign;

/// Every entry text of the design and its radio choices.
DesignFileContents design_file_contents(const TrialDesign& design);

} // namespace trialsim
