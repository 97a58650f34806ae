#pragma once
// The subjects of one simulated trial, indexed 1..n (room for 7100).

#include <array>

#include "design/trial_design.h"

namespace trialsim {

using SubjectArray = std::array<float, sample_capacity + 1>; // [1..7100]

struct TrialSample {
    SubjectArray entry_times{};     // calendar time of entry, years
    SubjectArray event_times{};     // entry to event, years (may be infinite)
    SubjectArray censoring_times{}; // entry to censoring, years
    SubjectArray groups{};          // 0.0 control, 1.0 treatment (as randomised)
};

} // namespace trialsim
