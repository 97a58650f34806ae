#pragma once
// Who of a trial's subjects is in the analysis set at time t, and whether
// final or still at risk, for many subjects at once.
//
// A subject entered at `entry` has been on study d = t - entry. It is in the
// set when min(d, censoring) is positive, and final when its censoring or its
// event came by then (d > censoring or d >= event); its observed time is then
// fixed, else it is d.

#include <cstdint>

#include "numerics/kernel_set.h"

namespace trialsim {

struct SetStanding {
    float on_study; // d
    bool in_set;
    bool final;
};

/// The standing of one subject at t, without a branch.
inline SetStanding set_standing(float t, float entry, float event, float censoring)
{
    const float d = t - entry;
    const bool censored = d > censoring;
    const float a = censored ? censoring : d;
    return {d, a > 0.0f, (censored | (d >= event)) != 0};
}

/// Columns of candidates, one entry per candidate.
struct SetColumns {
    const float* entry;
    const float* event;
    const float* censoring;
    const float* final_time; // the observed time once final
    const std::uint8_t* code;
    const std::uint32_t* subject;
};

/// Where picked candidates go: room for every candidate and one more.
struct PickedList {
    float* times;
    std::uint8_t* codes;
    std::uint32_t* subjects;
};

/// The candidates [0, candidates) that are in the set at t and final
/// (`final` set) or at risk, in their order, with their times (the final
/// time, or d) and codes; returns their number. `set` must run here.
int pick_in_set(KernelSet set, const SetColumns& columns, int candidates, float t, bool final, PickedList out);

} // namespace trialsim
