#include "engine/exchange_sort_ties.h"

#include <algorithm>

namespace trialsim {

namespace {

std::size_t at(int index) { return static_cast<std::size_t>(index); }

// Per chain of the gap (chain r: places r, r + gap, ...), the entries below
// the tie, from `below` laid out place by place. The places are read as rows
// of `gap` places, so the chains are the columns and the count is a sum of
// rows (which vectorises for wide rows).
void count_below(const std::uint8_t* below, int count, int gap, std::uint32_t* chain)
{
    for (int r = 0; r < gap; ++r) chain[r] = 0;
    for (int base = 0; base < count; base += gap) {
        const int width = count - base < gap ? count - base : gap;
        const std::uint8_t* row = below + base;
        for (int r = 0; r < width; ++r) chain[r] = chain[r] + row[r];
    }
}

// `below` place by place once the chains of `gap` are sorted: the first
// chain[r] places of chain r hold the entries below the tie.
void lay_out(std::uint8_t* below, int count, int gap, const std::uint32_t* chain)
{
    int row_index = 0;
    for (int base = 0; base < count; base += gap, ++row_index) {
        const int width = count - base < gap ? count - base : gap;
        std::uint8_t* row = below + base;
        for (int r = 0; r < width; ++r) row[r] = row_index < static_cast<int>(chain[r]) ? 1 : 0;
    }
}

// The counts per chain of `gap` straight from those of the previous gap,
// where place p is below the tie exactly when p < r + previous_gap *
// previous[r], r = p % previous_gap. Every place before `low` (the smallest
// such bound) is below and none from `high` (the largest) on, so only the
// places in between are looked at one by one.
void count_below_from_bounds(int count, int previous_gap, const std::uint32_t* previous, int low, int high, int gap,
                             std::uint32_t* chain)
{
    low = std::min(low, count);
    high = std::min(high, count);
    const int whole_rows = low / gap;
    const int remainder = low % gap;
    for (int r = 0; r < gap; ++r) chain[r] = static_cast<std::uint32_t>(whole_rows + (r < remainder ? 1 : 0));
    int r_previous = low % previous_gap;
    int row_previous = low / previous_gap;
    int r = remainder;
    for (int p = low; p < high; ++p) {
        if (row_previous < static_cast<int>(previous[r_previous])) ++chain[r];
        if (++r_previous == previous_gap) {
            r_previous = 0;
            ++row_previous;
        }
        if (++r == gap) r = 0;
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
    if (below.size() < size) below.resize(size);
    if (tied.size() < size) tied.resize(size);
}

void exchange_sort_tie_order(const float* times, int count, float tie, int* entries, int m, TieOrderScratch& scratch)
{
    scratch.size_for(count);
    std::uint8_t* below = scratch.below.data();
    for (int p = 0; p < count; ++p) below[p] = times[p] < tie ? 1 : 0;
    for (int a = 0; a < m; ++a) scratch.tied[at(a)] = {entries[a], entries[a]};
    std::uint32_t* chain = scratch.chain_below.data();
    std::uint32_t* previous = scratch.chain_below_previous.data();
    int previous_gap = 0; // none yet: `below` holds the places before the sort
    int gap = count;
    while (gap > 1) {
        gap /= 2;
        if (previous_gap == 0) {
            count_below(below, count, gap, chain);
        } else if (previous_gap == 2 * gap) {
            // Chain r of the gap is chains r and r + gap of the previous gap
            // together (the places r + gap i, i even and odd): the sort of
            // those changed where their entries are, not which they are.
            for (int r = 0; r < gap; ++r) chain[r] = previous[r] + previous[r + gap];
        } else {
            int low = count;
            int high = 0;
            for (int r = 0; r < previous_gap; ++r) {
                const int bound = r + previous_gap * static_cast<int>(previous[r]);
                low = std::min(low, bound);
                high = std::max(high, bound);
            }
            if (high - low < count / 4) {
                count_below_from_bounds(count, previous_gap, previous, low, high, gap, chain);
            } else {
                lay_out(below, count, previous_gap, previous);
                count_below(below, count, gap, chain);
            }
        }
        move_tied(gap, chain, scratch, m);
        std::swap(chain, previous);
        previous_gap = gap;
    }
    for (int a = 0; a < m; ++a) entries[a] = scratch.tied[at(a)].entry;
}

} // namespace trialsim
