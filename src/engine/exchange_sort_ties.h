#pragma once
// Where the diminishing-gap exchange sort of an analysis set leaves entries
// of equal observed time, found without running the sort.
//
// At each gap the sort repeats passes until no pass exchanges anything. The
// entries i, i + gap, i + 2 gap, ... form a chain that a pass walks as one
// bubble-sort pass, and chains never meet, so the passes at a gap bubble-sort
// every chain to the end. Bubble sort exchanges only neighbours that are
// strictly out of order, so it is stable: after a gap every chain holds its
// entries sorted with equal times in their previous chain order. The whole
// sort is therefore a stable sort of the chains at gaps count/2, count/4, ...,
// 1. For one tie value T, an entry's only property that matters to where the
// tied entries go is whether its time is below T: after the chains of a gap
// are sorted, a chain holds its entries below T in its first places, then its
// tied entries in their chain order, then the rest. Counting, per chain, the
// entries below T is all that each gap needs. The first gap counts them from
// the times; every later gap from the counts of the gap before, without
// looking at the places: a gap of half the one before joins two of its chains
// into one, whose count is the sum of theirs, and a gap of (previous - 1) / 2
// takes from each earlier chain a run of consecutive chains
// (count_below_from_odd_gap). So a tie costs one pass over the times and a
// few over the chains.
//
// Ties of an event and mixed groups or flags are rare below some thousands
// of subjects but grow with the square of the subjects (equal
// single-precision times by chance): in the largest trials their passes are
// much of the evaluation's time.

#include <cstdint>
#include <vector>

namespace trialsim {

/// Working storage of exchange_sort_tie_order, sized for sets of up to a
/// number of entries. A chain's counts reach the size of the set, so they are
/// 32 bits wide.
struct TieOrderScratch {
    struct Tied {
        int place; // current place in the set
        int entry; // place before the sort
    };
    TieOrderScratch() = default;
    explicit TieOrderScratch(int entries) { size_for(entries); }

    std::vector<std::uint32_t> chain_below;          // per chain: entries below the tie
    std::vector<std::uint32_t> chain_below_previous; // the same at the previous gap
    std::vector<std::uint32_t> chain_tied;           // per chain: tied entries placed
    std::vector<std::int32_t> difference;            // per chain: its count less the one before
    std::vector<Tied> tied;

    /// Room for sets of up to `entries` entries; never shrinks.
    void size_for(int entries);
};

/// `times[0..count-1]` are the observed times of an analysis set in its
/// order before sort_analysis_set (no NaN among them), and `entries[0..m-1]`
/// the places (0-based, ascending) of the m entries whose time equals `tie`.
/// Reorders `entries` into the order in which sort_analysis_set leaves these
/// entries (they end up consecutive, after the entries below `tie`).
/// `scratch` is grown first if it has room for fewer than `count` entries.
void exchange_sort_tie_order(const float* times, int count, float tie, int* entries, int m, TieOrderScratch& scratch);

} // namespace trialsim
