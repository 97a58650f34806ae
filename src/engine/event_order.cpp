#include "engine/event_order.h"

#include <algorithm>
#include <bit>

namespace trialsim {

namespace {

constexpr int digit_bits = 11;
constexpr int digits = 3;  // 33 bits cover the 32 of the time key
constexpr std::uint32_t digit_mask = (1u << digit_bits) - 1;
constexpr int key_shift = 32;
constexpr int code_shift = 16;
constexpr std::uint64_t place_mask = 0xffff;

// An unsigned key in the order of the floats; equal floats (0 and -0
// included) get equal keys.
std::uint32_t time_key(float time)
{
    const auto bits = std::bit_cast<std::uint32_t>(time + 0.0f);  // -0 + 0 = +0
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

std::uint32_t digit(std::uint64_t key, int d)
{
    return static_cast<std::uint32_t>(key >> (key_shift + digit_bits * d)) & digit_mask;
}

// The analysis set in set order as keys; false when the exchange sort would
// meet a time that is not a number, or a group is not 0 or 1.
bool cut(const TrialSample& sample, int n, float t, EventOrderScratch& s, int& count)
{
    count = 0;
    bool usual = true;
    for (int i = 1; i <= n; ++i) {
        float on_study = t - sample.entry_times[i];
        if (on_study > sample.censoring_times[i]) on_study = sample.censoring_times[i];
        if (on_study <= 0.0f) continue;
        const float group = sample.groups[i];
        const bool event = on_study >= sample.event_times[i];
        const float time = event ? sample.event_times[i] : on_study;
        usual = usual && time == time && (group == 0.0f || group == 1.0f);
        const std::uint64_t code = (event ? event_code_flag : 0u) | (group == 1.0f ? event_code_treatment : 0u);
        const auto place = static_cast<std::size_t>(count);
        s.times[place] = time;
        s.keys[place] = (static_cast<std::uint64_t>(time_key(time)) << key_shift) | (code << code_shift) |
                        static_cast<std::uint64_t>(count);
        ++count;
    }
    return usual;
}

// Stable least-significant-digit radix sort of keys[0..count-1] by their
// time key; a digit shared by all keys costs no pass.
void radix_sort(EventOrderScratch& s, int count)
{
    auto& histogram = s.histogram;
    for (auto& h : histogram) h.fill(0);
    for (int i = 0; i < count; ++i)
        for (int d = 0; d < digits; ++d) ++histogram[static_cast<std::size_t>(d)][digit(s.keys[static_cast<std::size_t>(i)], d)];
    std::uint64_t* from = s.keys.data();
    std::uint64_t* to = s.spare.data();
    for (int d = 0; d < digits; ++d) {
        auto& h = histogram[static_cast<std::size_t>(d)];
        if (h[digit(from[0], d)] == static_cast<std::uint32_t>(count)) continue;
        std::uint32_t sum = 0;
        for (std::uint32_t& bucket : h) {
            const std::uint32_t here = bucket;
            bucket = sum;
            sum += here;
        }
        for (int i = 0; i < count; ++i) to[h[digit(from[i], d)]++] = from[i];
        std::swap(from, to);
    }
    if (from != s.keys.data())
        for (int i = 0; i < count; ++i) s.keys[static_cast<std::size_t>(i)] = from[i];
}

std::uint8_t code_of(std::uint64_t key) { return static_cast<std::uint8_t>((key >> code_shift) & 3u); }
int place_of(std::uint64_t key) { return static_cast<int>(key & place_mask); }
std::uint32_t time_of(std::uint64_t key) { return static_cast<std::uint32_t>(key >> key_shift); }

// Entries first..last-1 of the sorted keys share a time and not all of them
// share group and flag: their codes in the order of the exchange sort. The
// radix sort is stable, so they are in set order, as the reconstruction needs.
void order_tie(EventOrderScratch& s, int count, int first, int last, EventOrder& order)
{
    const int m = last - first;
    for (int a = 0; a < m; ++a) s.tied[static_cast<std::size_t>(a)] = place_of(s.keys[static_cast<std::size_t>(first + a)]);
    const float tie = s.times[static_cast<std::size_t>(s.tied[0])];
    exchange_sort_tie_order(s.times.data(), count, tie, s.tied.data(), m, s.ties);
    // A tied entry's code is in its key; the keys of the tie are in place order.
    const std::uint64_t* begin = s.keys.data() + first;
    const std::uint64_t* end = s.keys.data() + last;
    for (int a = 0; a < m; ++a) {
        const int place = s.tied[static_cast<std::size_t>(a)];
        const std::uint64_t* key =
            std::lower_bound(begin, end, place, [](std::uint64_t k, int p) { return place_of(k) < p; });
        order.codes[static_cast<std::size_t>(first + a)] = code_of(*key);
    }
}

} // namespace

bool order_events(const TrialSample& sample, int n, float t, EventOrderScratch& scratch, EventOrder& order)
{
    int count = 0;
    if (!cut(sample, n, t, scratch, count)) return false;
    order.count = count;
    if (count == 0) return true;
    radix_sort(scratch, count);
    const std::uint64_t* keys = scratch.keys.data();
    int first = 0;
    bool mixed = false;
    order.codes[0] = code_of(keys[0]);
    for (int i = 1; i <= count; ++i) {
        if (i < count && time_of(keys[i]) == time_of(keys[first])) {
            order.codes[static_cast<std::size_t>(i)] = code_of(keys[i]);
            mixed = mixed || code_of(keys[i]) != code_of(keys[first]);
            continue;
        }
        if (mixed) order_tie(scratch, count, first, i, order);
        if (i < count) order.codes[static_cast<std::size_t>(i)] = code_of(keys[i]);
        first = i;
        mixed = false;
    }
    return true;
}

} // namespace trialsim
