#include "engine/exchange_sort_ties.h"

#include <algorithm>

namespace trialsim {

namespace {

std::size_t at(int index) { return static_cast<std::size_t>(index); }

// Per chain of the first gap, count / 2, the entries below the tie: chain r
// holds places r and r + gap, and chain 0 also place 2 gap when count is odd.
void count_below_first(const float* times, int count, float tie, int gap, std::uint32_t* chain)
{
    for (int r = 0; r < gap; ++r)
        chain[r] = static_cast<std::uint32_t>(times[r] < tie) + static_cast<std::uint32_t>(times[r + gap] < tie);
    if (2 * gap < count) chain[0] += static_cast<std::uint32_t>(times[2 * gap] < tie);
}

// The counts per chain of `gap` straight from those of the previous gap,
// `previous_gap` = 2 gap + 1: once the chains of the previous gap are sorted,
// place p = s + previous_gap q (s = p % previous_gap) is below the tie
// exactly when q < previous[s], and it lies in chain (s + q) % gap of the new
// gap, since previous_gap leaves 1 divided by gap. So the places below in
// previous chain s fall into previous[s] consecutive chains of the new gap,
// counted round and round: whole rounds for every chain, and one run of
// chains each, added through the differences of neighbouring counts.
void count_below_from_odd_gap(int previous_gap, const std::uint32_t* previous, int gap, std::uint32_t* chain,
                              std::int32_t* difference)
{
    const auto g = static_cast<std::uint32_t>(gap);
    std::uint32_t rounds = 0;
    for (int r = 0; r <= gap; ++r) difference[r] = 0;
    // start = s % gap, kept without a division; a count of the wide gaps,
    // whose chains are short, is below gap and needs none either.
    for (int s = 0, start = 0; s < previous_gap; ++s, start = start + 1 == gap ? 0 : start + 1) {
        std::uint32_t c = previous[s];
        if (c >= g) {
            rounds += c / g;
            c %= g;
        }
        const auto run = static_cast<int>(c);
        if (run == 0) continue;
        const int end = start + run;
        ++difference[start];
        if (end <= gap) {
            --difference[end];
        } else {
            ++difference[0];
            --difference[end - gap];
        }
    }
    std::int32_t partial = 0;
    for (int r = 0; r < gap; ++r) {
        partial += difference[r];
        chain[r] = rounds + static_cast<std::uint32_t>(partial);
    }
}

// Tied entries of a chain follow its entries below the tie, in chain order.
// `tied` is in ascending place order, which is chain order within a chain,
// and is left so.
void move_tied(int gap, const std::uint32_t* chain, TieOrderScratch& s, int m)
{
    for (int a = 0; a < m; ++a) s.chain_tied[at(s.tied[at(a)].place % gap)] = 0;
    for (int a = 0; a < m; ++a) {
        TieOrderScratch::Tied& t = s.tied[at(a)];
        const auto r = at(t.place % gap);
        t.place = static_cast<int>(r) + gap * static_cast<int>(chain[r] + s.chain_tied[r]);
        ++s.chain_tied[r];
    }
    std::sort(s.tied.begin(), s.tied.begin() + m,
              [](const TieOrderScratch::Tied& a, const TieOrderScratch::Tied& b) { return a.place < b.place; });
}

} // namespace

void TieOrderScratch::size_for(int entries)
{
    const auto size = static_cast<std::size_t>(entries < 1 ? 1 : entries);
    for (std::vector<std::uint32_t>* column : {&chain_below, &chain_below_previous, &chain_tied})
        if (column->size() < size) column->resize(size);
    if (difference.size() < size + 1) difference.resize(size + 1);
    if (tied.size() < size) tied.resize(size);
}

void exchange_sort_tie_order(const float* times, int count, float tie, int* entries, int m, TieOrderScratch& scratch)
{
    scratch.size_for(count);
    for (int a = 0; a < m; ++a) scratch.tied[at(a)] = {entries[a], entries[a]};
    std::uint32_t* chain = scratch.chain_below.data();
    std::uint32_t* previous = scratch.chain_below_previous.data();
    int previous_gap = 0; // none yet: the places as before the sort
    int gap = count;
    while (gap > 1) {
        gap /= 2;
        if (previous_gap == 0) {
            count_below_first(times, count, tie, gap, chain);
        } else if (previous_gap == 2 * gap) {
            // Chain r of the gap is chains r and r + gap of the previous gap
            // together (the places r + gap i, i even and odd): the sort of
            // those changed where their entries are, not which they are.
            for (int r = 0; r < gap; ++r) chain[r] = previous[r] + previous[r + gap];
        } else {
            count_below_from_odd_gap(previous_gap, previous, gap, chain, scratch.difference.data());
        }
        move_tied(gap, chain, scratch, m);
        std::swap(chain, previous);
        previous_gap = gap;
    }
    for (int a = 0; a < m; ++a) entries[a] = scratch.tied[at(a)].entry;
}

} // namespace trialsim
