#pragma once
// A design file taken in as the batch tool and the desktop program both take
// it: read, its method required, confirmed category by category as the input
// dialogs' OK would, and its sample size checked.

#include <optional>
#include <string>

#include "design_files/design_file.h"

namespace trialsim {

struct TrialDesign;

/// Confirms a design file's contents into `design` (a freshly constructed
/// design) by the same checks: the sweeps' points go through them, so that a
/// point is refused exactly when its design file would be. The entry texts
/// end as the file gives them, also those of fields that the chosen method or
/// use function hides.
std::optional<DesignFileProblem> load_design_contents(const DesignFileContents& contents, TrialDesign& design);

/// Confirms the file at `path` into `design`. On a problem `design` may be
/// partly changed: a caller that must keep its design works on a copy.
std::optional<DesignFileProblem> load_design_file(const std::string& path, TrialDesign& design);

} // namespace trialsim
