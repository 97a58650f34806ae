#pragma once
// When subjects enter: uniformly over one accrual period, or piece by piece
// at each piece's own rate (a piecewise-uniform entry distribution).

#include "design/trial_design.h"

namespace trialsim {

struct AccrualSchedule {
    int pieces = 0;          // 0: one period at one rate
    float period = 0.0f;     // one period: its length
    float rate = 0.0f;       // one period: its rate
    IntervalArray starts{};  // [1..pieces]: where each piece starts
    IntervalArray lengths{}; // [1..pieces]
    IntervalArray rates{};   // [1..pieces]
    IntervalArray before{};  // [1..pieces]: subjects accrued before the piece starts
    float subjects = 0.0f;   // accrued over all pieces
};

/// The design's schedule: its accrual pieces, or its one period and rate.
AccrualSchedule accrual_schedule(const TrialDesign& design);

/// The entry time of a subject drawn at u in [0, 1): u times the period, or
/// the time at which the pieces have accrued u times their subjects.
float entry_time(const AccrualSchedule& accrual, float u);

/// The subjects the pieces have accrued by time t (0 before the first piece,
/// all of them after the last). For a schedule with pieces.
float accrued_by(const AccrualSchedule& accrual, float t);

} // namespace trialsim
