#pragma once
// The design that SIMULATION runs. Its numbers are those that the dialogs
// parsed when they were confirmed; its texts may since have changed without a
// confirmation (DEFAULT INPUT writes texts only). So the program keeps each
// category's texts and choices as its dialog last confirmed them, and writes
// files from those: a file describes the design whose numbers ran.

#include <string>

#include "design/design_keys.h"
#include "design/trial_design.h"

namespace trialsim {

struct ConfirmedDesign {
    TrialDesign inputs; // per category: the texts and choices of its last confirmation
    /// The frame's caption as last set by the loop (empty: as the windows opened it): it names
    /// the design options in use and says when the dialogs differ.
    std::string caption;
    /// The seed the interim analysis was last confirmed with (its rule applied):
    /// a run's working storage overwrites the design's own.
    int seed = 0;
};

/// The category's dialog has been confirmed: its texts and choices in `design` ran into the numbers.
void note_confirmation(ConfirmedDesign& confirmed, const TrialDesign& design, DesignCategory category);

/// Every category has been confirmed at once (a design file was opened).
void note_confirmation(ConfirmedDesign& confirmed, const TrialDesign& design);

/// `design` with each complete category's texts and choices as confirmed:
/// the design that SIMULATION runs, as a design file would give it.
TrialDesign design_as_run(const ConfirmedDesign& confirmed, const TrialDesign& design);

/// Whether some complete category's dialog shows texts or choices other than
/// those it was confirmed with.
bool dialogs_differ(const ConfirmedDesign& confirmed, const TrialDesign& design);

/// Copies the confirmed texts and choices of every category into `design`:
/// what a run's results file describes.
void take_confirmed_inputs(const ConfirmedDesign& confirmed, TrialDesign& design);

} // namespace trialsim
