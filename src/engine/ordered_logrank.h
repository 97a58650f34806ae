#pragma once
// The weighted logrank statistics of weighted_logrank_statistics, computed
// from an EventOrder: the same operations on the same values in the same
// order, with each power evaluated once per event however many statistics
// share it, the powers whose exponent is 0 or 1 taken without the power
// function (x^0 = 1 and x^1 = x exactly, for every x), and the others by the
// vectorised power (numerics/vector_pow.h) where it gives std::pow's bits.

#include <array>
#include <cstdint>

#include "design/trial_design.h"
#include "engine/event_order.h"
#include "engine/logrank_statistics.h"
#include "numerics/vector_pow.h"

namespace trialsim {

/// The distinct powers the statistics of a run need at each event.
struct PowerPlan {
    enum class Base : std::uint8_t { survival, complement }; // S or 1 - S
    enum class Kind : std::uint8_t { zero, one, general };
    struct Power {
        Base base = Base::survival;
        Kind kind = Kind::zero;
        float exponent = 0;
    };
    static constexpr int capacity = 4 * max_statistics;

    int num_statistics = 0;
    KernelSet kernel = KernelSet::scalar;
    int count = 0;
    std::array<Power, capacity> powers{};
    bool reads_survival = false; // some power is not x^0: the weights need S
    // Per statistic: S^rho, (1 - S)^tau, S^(2 rho), (1 - S)^(2 tau) as indices into powers.
    std::array<std::array<int, 4>, max_statistics + 1> of{};
};

/// The plan for statistics 1..L with exponents rho, tau, 2 rho and 2 tau,
/// with the fastest usable power kernel.
PowerPlan make_power_plan(int L, const StatisticArray& rho, const StatisticArray& tau);

/// weighted_logrank_statistics for the set whose sorted groups and flags
/// `order` holds. Allocates nothing.
void ordered_logrank_statistics(const EventOrder& order, const PowerPlan& plan, LogrankResult& result);

} // namespace trialsim
