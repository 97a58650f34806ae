#include "engine/exchange_sort_ties.h"

#include <algorithm>

namespace trialsim {

namespace {

// Per chain of the gap (chain r: places r, r + gap, ...), the entries below
// the tie. The places are laid out as rows of `gap` places, so the chains are
// the columns and the count is a sum of rows.
void count_below_per_chain(int count, int gap, TieOrderScratch& s)
{
    std::uint16_t* chain = s.chain_below.data();
    const std::uint8_t* below = s.below.data();
    for (int r = 0; r < gap; ++r) chain[r] = 0;
    for (int base = 0; base < count; base += gap) {
        const int width = count - base < gap ? count - base : gap;
        const std::uint8_t* row = below + base;
        for (int r = 0; r < width; ++r) chain[r] = static_cast<std::uint16_t>(chain[r] + row[r]);
    }
}

// The chains sorted: the first chain_below[r] places of chain r hold the
// entries below the tie.
void sort_chains(int count, int gap, TieOrderScratch& s)
{
    const std::uint16_t* chain = s.chain_below.data();
    std::uint8_t* below = s.below.data();
    int row_index = 0;
    for (int base = 0; base < count; base += gap, ++row_index) {
        const int width = count - base < gap ? count - base : gap;
        std::uint8_t* row = below + base;
        for (int r = 0; r < width; ++r) row[r] = row_index < chain[r] ? 1 : 0;
    }
}

// Tied entries of a chain follow its entries below the tie, in chain order.
// `tied` is in ascending place order, which is chain order within a chain,
// and is left so.
void move_tied(int gap, TieOrderScratch& s, int m)
{
    for (int a = 0; a < m; ++a) s.chain_tied[static_cast<std::size_t>(s.tied[static_cast<std::size_t>(a)].place % gap)] = 0;
    for (int a = 0; a < m; ++a) {
        TieOrderScratch::Tied& t = s.tied[static_cast<std::size_t>(a)];
        const auto r = static_cast<std::size_t>(t.place % gap);
        t.place = static_cast<int>(r) + gap * (s.chain_below[r] + s.chain_tied[r]);
        ++s.chain_tied[r];
    }
    std::sort(s.tied.begin(), s.tied.begin() + m,
              [](const TieOrderScratch::Tied& a, const TieOrderScratch::Tied& b) { return a.place < b.place; });
}

} // namespace

void exchange_sort_tie_order(const float* times, int count, float tie, int* entries, int m,
                             TieOrderScratch& scratch)
{
    for (int p = 0; p < count; ++p) scratch.below[static_cast<std::size_t>(p)] = times[p] < tie ? 1 : 0;
    for (int a = 0; a < m; ++a) scratch.tied[static_cast<std::size_t>(a)] = {entries[a], entries[a]};
    int gap = count;
    while (gap > 1) {
        gap /= 2;
        count_below_per_chain(count, gap, scratch);
        move_tied(gap, scratch, m);
        sort_chains(count, gap, scratch);
    }
    for (int a = 0; a < m; ++a) entries[a] = scratch.tied[static_cast<std::size_t>(a)].entry;
}

} // namespace trialsim
