#pragma once
// A design file's contents made into the design that a run simulates, by the
// checks that `trialsim-batch run` applies: a boundary method must be given,
// every category is confirmed through its dialog, and the accrual may not
// give more subjects than a trial holds. The sweep's points go through the
// same checks, so that a point is refused exactly when its design file would be.

#include <optional>

#include "batch/design_file.h"

namespace trialsim
{

struct TrialDesign;

/// Confirms `contents` into `design` (a freshly constructed design); the
/// problem naming the file's field when it is refused.
std::optional<DesignFileProblem> load_design_contents(const DesignFileContents& contents,
                                                      TrialDesign& design);

/// Reads the design file at `path` and confirms it as above.
std::optional<DesignFileProblem> load_design_file(const std::string& path, TrialDesign& design);

} // namespace trialsim
