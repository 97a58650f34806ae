#pragma once
// The analysis set of one analysis as the statistics read it: the group and
// event flag of every entry in the order that sort_analysis_set leaves them,
// found by a stable radix sort of the observed times. Only entries of equal
// time can be ordered differently by the two sorts. The statistics read the
// groups and flags in sorted order and nothing else, so entries of equal time
// that also share group and flag can stand in any order: the statistics see
// the same sequence. Where equal times carry different groups or flags, the
// order of the exchange sort is reconstructed (exchange_sort_ties.h).

#include <array>
#include <cstdint>

#include "design/trial_design.h"
#include "engine/exchange_sort_ties.h"
#include "engine/trial_sample.h"

namespace trialsim {

inline constexpr std::uint8_t event_code_flag = 1;       // the event was observed
inline constexpr std::uint8_t event_code_treatment = 2;  // the entry is in the treatment group

struct EventOrder {
    int count = 0;  // entries in the set
    std::array<std::uint8_t, sample_capacity> codes{};  // [0..count-1] in sorted order
};

/// Working storage of order_events, allocated once per worker.
struct EventOrderScratch {
    std::array<std::uint64_t, sample_capacity> keys{};   // time key, code, place
    std::array<std::uint64_t, sample_capacity> spare{};  // the other buffer of each radix pass
    std::array<float, sample_capacity> times{};          // observed times in set order
    std::array<int, sample_capacity> tied{};
    std::array<std::array<std::uint32_t, 2048>, 3> histogram{};  // per 11-bit digit of the time key
    TieOrderScratch ties;
};

/// The entries of the set that build_analysis_set(sample, n, t) would build,
/// as codes in the order that sort_analysis_set would leave them. Returns
/// false when an observed time is not a number or a group is neither 0 nor 1:
/// the exchange sort then is no sort in the usual sense, and only the
/// straightforward computation gives its order. Allocates nothing.
bool order_events(const TrialSample& sample, int n, float t, EventOrderScratch& scratch, EventOrder& order);

} // namespace trialsim
