#pragma once
// The points of a sweep: every combination of the varied values (the first
// --vary changes slowest), each typed into the base design's contents and
// confirmed as `trialsim-batch run` confirms a design file, before anything
// is simulated. A point keeps the design it was confirmed into: that design
// is what runs, and its design file (a Slurm job's point) is written from it.

#include <optional>
#include <string>
#include <vector>

#include "design/trial_design.h"
#include "design_files/design_file.h"
#include "sweep/variation.h"

namespace trialsim {

struct SweepPoint {
    std::vector<std::string> values;   // one per varied key, in the order of the keys
    std::optional<TrialDesign> design; // as confirmed; none for a refused point
};

/// A point whose design the dialogs refuse, numbered from 1.
struct RefusedPoint {
    int number = 0;
    std::vector<std::string> values;
    DesignFileProblem problem;
};

struct SweepGrid {
    std::vector<VariedKey> keys;
    std::vector<SweepPoint> points;    // every point, in order
    std::vector<RefusedPoint> refused; // empty when every point may run
    std::string unread_key;            // the line refusing a key that no point's design reads, or empty
    std::string shared_stream;         // the line naming two points whose seeds share one random stream, or empty
};

/// The base design's contents with the point's values typed into its fields.
DesignFileContents point_contents(const DesignFileContents& base, const std::vector<VariedKey>& keys,
                                  const std::vector<std::string>& values);

/// Builds and confirms every point.
SweepGrid build_sweep_grid(const DesignFileContents& base, const std::vector<Variation>& variations);

/// "point 3 (accrual_rate=8000): [interim_analysis] accrual_rate: the sample size ...": the line that
/// lists a refused point.
std::string describe_refused_point(const SweepGrid& grid, const RefusedPoint& point);

/// "accrual_rate=200, seed=5": a point's values by key.
std::string point_values_text(const std::vector<VariedKey>& keys, const std::vector<std::string>& values);

} // namespace trialsim
