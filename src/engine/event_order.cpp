#include "engine/event_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "numerics/set_pick.h"

namespace trialsim {

namespace {

constexpr int key_shift = 32;
constexpr float beyond = std::numeric_limits<float>::infinity();

std::size_t at(int index) { return static_cast<std::size_t>(index); }

// An unsigned key in the order of the floats; equal floats (0 and -0
// included) get equal keys.
std::uint32_t time_key(float time)
{
    const auto bits = std::bit_cast<std::uint32_t>(time + 0.0f); // -0 + 0 = +0
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// Least-significant-digit radix sort of keys[0..count-1] by their upper 32
// bits: three digits of 11 bits, or for small counts (where clearing 2048
// buckets would cost more than the keys) four of 8 bits; a digit shared by
// all keys costs no pass.
void radix_sort(EventOrderScratch& s, int count)
{
    const int bits = count > 2048 ? 11 : 8;
    const int digits = (32 + bits - 1) / bits;
    const std::uint32_t mask = (1u << bits) - 1;
    const std::size_t buckets = std::size_t{1} << bits;
    const auto digit = [&](std::uint64_t key, int d) {
        return static_cast<std::uint32_t>(key >> (key_shift + bits * d)) & mask;
    };
    for (int d = 0; d < digits; ++d) std::fill_n(s.histogram[at(d)].begin(), buckets, 0u);
    for (int i = 0; i < count; ++i)
        for (int d = 0; d < digits; ++d) ++s.histogram[at(d)][digit(s.keys[at(i)], d)];
    std::uint64_t* from = s.keys.data();
    std::uint64_t* to = s.spare.data();
    for (int d = 0; d < digits; ++d) {
        std::uint32_t* h = s.histogram[at(d)].data();
        if (count == 0 || h[digit(from[0], d)] == static_cast<std::uint32_t>(count)) continue;
        std::uint32_t sum = 0;
        for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
            const std::uint32_t here = h[bucket];
            h[bucket] = sum;
            sum += here;
        }
        for (int i = 0; i < count; ++i) to[h[digit(from[i], d)]++] = from[i];
        std::swap(from, to);
    }
    if (from != s.keys.data())
        for (int i = 0; i < count; ++i) s.keys[at(i)] = from[i];
}

// The subjects with keys[i] = key << 32 | subject, sorted by key.
void sorted_subjects(EventOrderScratch& s, int count, std::uint32_t* out)
{
    radix_sort(s, count);
    for (int i = 0; i < count; ++i) out[i] = static_cast<std::uint32_t>(s.keys[at(i)] & 0xffffffffu);
}

SetColumns columns_of(const EventOrderScratch::Columns& c)
{
    return {c.entry.data(), c.event.data(), c.censoring.data(), c.final_time.data(), c.code.data(), c.subject.data()};
}

// The finals among the first o entries of the merged order: the largest f
// with final[f - 1] <= risk[o - f] (the final one goes first on equal times),
// a condition that holds up to some f and fails beyond it.
int finals_before(const EventOrderScratch& s, int finals, int at_risk, int o)
{
    int lo = std::max(0, o - at_risk); // holds: f = 0, or risk[o - f] is the +infinity end
    int hi = std::min(o, finals);
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (s.final_list[at(mid - 1)] <= s.risk_list[at(o - mid)])
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// One stretch of the merge, from final f and at-risk r on.
struct MergeCursor {
    int f;
    int r;
    int o;
    int end;
};

// One step of a stretch: both candidates are loaded and one is chosen by a
// mask, since the lists interleave at random and a branch would be
// mispredicted as often.
inline void merge_step(EventOrderScratch& s, EventOrder& order, MergeCursor& c)
{
    const float final_time = s.final_list[at(c.f)];
    const float risk_time = s.risk_list[at(c.r)];
    const std::uint32_t final_code = s.final_list_codes[at(c.f)];
    const std::uint32_t risk_code = s.risk_list_codes[at(c.r)];
    const bool take_final = final_time <= risk_time;
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(take_final);
    const std::uint32_t time_bits =
        (std::bit_cast<std::uint32_t>(final_time) & mask) | (std::bit_cast<std::uint32_t>(risk_time) & ~mask);
    s.merged_times[at(c.o)] = std::bit_cast<float>(time_bits);
    order.codes[at(c.o)] = static_cast<std::uint8_t>((final_code & mask) | (risk_code & ~mask));
    c.f += static_cast<int>(take_final);
    c.r += 1 - static_cast<int>(take_final);
    ++c.o;
}

// Merges the final subjects (finite or infinite times) and those at risk
// (finite times); on equal times the final one comes first. Each list ends in
// +infinity, which no time at risk reaches, so count steps take every entry.
// Each step waits for the one before it, so the merge is cut into stretches
// (where each starts is found by a binary search) that are walked side by
// side. Returns whether two neighbours of the merged order share a time.
bool merge(EventOrderScratch& s, int finals, int at_risk, EventOrder& order)
{
    const int count = finals + at_risk;
    constexpr int stretches = 4;
    std::array<MergeCursor, stretches> c{};
    for (int j = 0; j < stretches; ++j) {
        const int o = count * j / stretches;
        const int f = finals_before(s, finals, at_risk, o);
        c[at(j)] = {f, o - f, o, count * (j + 1) / stretches};
    }
    int steps = count;
    for (const MergeCursor& cursor : c) steps = std::min(steps, cursor.end - cursor.o);
    for (int step = 0; step < steps; ++step)
        for (MergeCursor& cursor : c) merge_step(s, order, cursor);
    for (MergeCursor& cursor : c)
        while (cursor.o < cursor.end) merge_step(s, order, cursor);
    const float* times = s.merged_times.data();
    bool equal = false;
    for (int o = 1; o < count; ++o) equal = equal | (times[o] == times[o - 1]);
    return equal;
}

// The observed times in the order of build_analysis_set, and each subject's
// place in it (the steps of build_analysis_set, without a branch).
void set_order(const TrialSample& sample, int n, float t, EventOrderScratch& s)
{
    const float* entry = sample.entry_times.data();
    const float* event = sample.event_times.data();
    const float* censoring = sample.censoring_times.data();
    int place = 0;
    const float* final_times = s.final_times.data();
    for (int i = 1; i <= n; ++i) {
        const SetStanding standing = set_standing(t, entry[i], event[i], censoring[i]);
        s.set_places[at(i)] = place;
        // Chosen by a mask: final and at risk alternate at random.
        const std::uint32_t mask = 0u - static_cast<std::uint32_t>(standing.final);
        s.set_times[at(place)] = std::bit_cast<float>((std::bit_cast<std::uint32_t>(final_times[i]) & mask) |
                                                      (std::bit_cast<std::uint32_t>(standing.on_study) & ~mask));
        place += static_cast<int>(standing.in_set);
    }
}

// Entries first..last-1 of the merged order share a time and not all of them
// share group and flag: their codes in the order of the exchange sort.
//
// The merge puts the final entries of a time before those at risk, so the
// tied entries are the final ones of that time, then those at risk, each a
// run of its sorted list: their subjects are read there.
void order_tie(EventOrderScratch& s, int finals, int at_risk, int first, int last, EventOrder& order)
{
    const int count = finals + at_risk;
    const int m = last - first;
    const float tie = s.merged_times[at(first)];
    const float* final_times = s.final_list.data();
    const float* risk_times = s.risk_list.data();
    const auto first_final = std::lower_bound(final_times, final_times + finals, tie) - final_times;
    const auto first_risk = std::lower_bound(risk_times, risk_times + at_risk, tie) - risk_times;
    const auto tied_finals =
        std::upper_bound(final_times + first_final, final_times + finals, tie) - final_times - first_final;
    const std::uint32_t* subjects_final = s.final_list_subjects.data() + first_final;
    const std::uint32_t* subjects_risk = s.risk_list_subjects.data() + first_risk;
    // Place in set order and code of each tied entry, sorted by place.
    std::uint64_t* entries = s.keys.data();
    for (int a = 0; a < m; ++a) {
        const int subject = a < tied_finals ? subjects_final[a] : subjects_risk[a - tied_finals];
        entries[a] = (static_cast<std::uint64_t>(s.set_places[at(subject)]) << 8) | order.codes[at(first + a)];
    }
    std::sort(entries, entries + m);
    for (int a = 0; a < m; ++a) s.tied[at(a)] = static_cast<int>(entries[a] >> 8);
    exchange_sort_tie_order(s.set_times.data(), count, s.merged_times[at(first)], s.tied.data(), m, s.ties);
    for (int a = 0; a < m; ++a) {
        const std::uint64_t place = static_cast<std::uint64_t>(s.tied[at(a)]) << 8;
        order.codes[at(first + a)] = static_cast<std::uint8_t>(*std::lower_bound(entries, entries + m, place) & 0xffu);
    }
}

// The columns of the candidates in the order of columns.subject, from the
// subjects' times packed together: one place in memory per subject read.
void fill_columns(const EventOrderScratch::SubjectTimes* times, int candidates, const std::uint8_t* codes,
                  EventOrderScratch::Columns& columns)
{
    for (int j = 0; j < candidates; ++j) {
        const std::size_t subject = columns.subject[at(j)];
        const EventOrderScratch::SubjectTimes& t = times[subject];
        columns.entry[at(j)] = t.entry;
        columns.event[at(j)] = t.event;
        columns.censoring[at(j)] = t.censoring;
        columns.final_time[at(j)] = t.final_time;
        columns.code[at(j)] = codes[subject];
    }
}

// The candidates that can be final at t lead the order by final time: a
// subject entered at time 0 or later has been on study d = t - entry <= t
// (rounding keeps the order), and it is final only once d reaches its event
// or passes its censoring, both at least its final time. So those whose
// final time exceeds t cannot be final, and with no entry before 0 they are
// the tail of that order.
int final_candidates(const EventOrderScratch& s, float t)
{
    if (!s.entries_from_zero) return s.candidates;
    const float* times = s.by_final_time.final_time.data();
    return static_cast<int>(std::upper_bound(times, times + s.candidates, t) - times);
}

// The candidates that entered at t or later lead the order by entry (latest
// first): their time on study t - entry is not positive, so they are not in
// the set at t.
int first_entered(const EventOrderScratch& s, float t)
{
    const float* entries = s.by_entry.entry.data();
    return static_cast<int>(std::partition_point(entries, entries + s.candidates, [t](float e) { return e >= t; }) -
                            entries);
}

// The columns from candidate `first` on.
SetColumns columns_from(const EventOrderScratch::Columns& c, int first)
{
    const SetColumns all = columns_of(c);
    const auto f = at(first);
    return {all.entry + f, all.event + f, all.censoring + f, all.final_time + f, all.code + f, all.subject + f};
}

} // namespace

void EventOrderScratch::Columns::size_for(int subjects)
{
    for (PerSubject<float>* column : {&entry, &event, &censoring, &final_time}) fit_column(*column, subjects);
    fit_column(code, subjects);
    fit_column(subject, subjects);
}

void EventOrderScratch::size_for(int subjects)
{
    by_final_time.size_for(subjects);
    by_entry.size_for(subjects);
    for (PerSubject<float>* column : {&final_times, &final_list, &risk_list, &merged_times, &set_times})
        fit_column(*column, subjects);
    for (PerSubject<std::uint8_t>* column : {&final_codes, &group_codes, &final_list_codes, &risk_list_codes})
        fit_column(*column, subjects);
    fit_column(subject_times, subjects);
    fit_column(final_list_subjects, subjects);
    fit_column(risk_list_subjects, subjects);
    fit_column(set_places, subjects);
    fit_column(tied, subjects);
    fit_column(keys, subjects);
    fit_column(spare, subjects);
    ties.size_for(subjects);
}

void prepare_event_order(const TrialSample& sample, int n, EventOrderScratch& s, float horizon)
{
    s.size_for(n);
    s.horizon = horizon;
    s.usual = true;
    s.entries_from_zero = true;
    int k = 0;
    for (int i = 1; i <= n; ++i) {
        const float entry = sample.entry_times[at(i)];
        const float event = sample.event_times[at(i)];
        const float censoring = sample.censoring_times[at(i)];
        const float group = sample.groups[at(i)];
        s.usual = s.usual && std::isfinite(entry) && event == event && censoring == censoring &&
                  (group == 0.0f || group == 1.0f);
        const std::uint8_t treatment = group == 1.0f ? event_code_treatment : 0;
        const bool event_first = event <= censoring;
        s.final_times[at(i)] = event_first ? event : censoring;
        s.subject_times[at(i)] = {entry, event, censoring, s.final_times[at(i)]};
        s.final_codes[at(i)] = static_cast<std::uint8_t>(treatment | (event_first ? event_code_flag : 0));
        s.group_codes[at(i)] = treatment;
        if (!(censoring > 0.0f)) continue; // never in a set
        s.entries_from_zero = s.entries_from_zero && entry >= 0.0f;
        s.keys[at(k++)] = static_cast<std::uint64_t>(i);
    }
    s.candidates = k;
    if (!s.usual) return;
    // With no entry before 0 nobody is final at t before its final time
    // (final_candidates), so those whose final time lies beyond every
    // analysis are never picked as final: they follow the sorted ones
    // unsorted, and the sort is spared them.
    const bool cut = s.entries_from_zero;
    int sorted = 0;
    int beyond_horizon = 0;
    std::uint32_t* later = s.by_final_time.subject.data() + k;
    for (int j = 0; j < k; ++j) {
        const auto subject = static_cast<int>(s.keys[at(j)] & 0xffffffffu);
        const float final_time = s.final_times[at(subject)];
        if (cut && !(final_time <= horizon)) {
            *(later - ++beyond_horizon) = static_cast<std::uint32_t>(subject);
            continue;
        }
        s.keys[at(sorted++)] =
            (static_cast<std::uint64_t>(time_key(final_time)) << key_shift) | static_cast<std::uint64_t>(subject);
    }
    sorted_subjects(s, sorted, s.by_final_time.subject.data());
    for (int j = 0; j < k; ++j) {
        const int subject = s.by_final_time.subject[at(j)];
        s.keys[at(j)] = (static_cast<std::uint64_t>(~time_key(sample.entry_times[at(subject)])) << key_shift) |
                        static_cast<std::uint64_t>(subject);
    }
    sorted_subjects(s, k, s.by_entry.subject.data());
    fill_columns(s.subject_times.data(), k, s.final_codes.data(), s.by_final_time);
    fill_columns(s.subject_times.data(), k, s.group_codes.data(), s.by_entry);
    s.kernels = kernel_set();
}

bool order_events(const TrialSample& sample, int n, float t, EventOrderScratch& s, EventOrder& order)
{
    if (!s.usual || !std::isfinite(t) || t > s.horizon) return false;
    fit_column(order.codes, n);
    // Only the candidates that can be in the set as final, or at risk, are looked at.
    const int finals = pick_in_set(s.kernels, columns_of(s.by_final_time), final_candidates(s, t), t, true,
                                   {s.final_list.data(), s.final_list_codes.data(), s.final_list_subjects.data()});
    const int entered = first_entered(s, t);
    const int at_risk = pick_in_set(s.kernels, columns_from(s.by_entry, entered), s.candidates - entered, t, false,
                                    {s.risk_list.data(), s.risk_list_codes.data(), s.risk_list_subjects.data()});
    s.final_list[at(finals)] = beyond;
    s.risk_list[at(at_risk)] = beyond;
    // Times at risk are finite unless t - entry overflows; the merge needs them finite.
    if (at_risk > 0 && !std::isfinite(s.risk_list[at(at_risk - 1)])) return false;
    const int count = finals + at_risk;
    order.count = count;
    if (!merge(s, finals, at_risk, order)) return true;

    bool placed = false; // set_order done for this analysis
    const float* times = s.merged_times.data();
    for (int i = 1; i < count; ++i) {
        if (times[i] != times[i - 1]) continue;
        const int first = i - 1;
        bool mixed = false;
        bool event = (order.codes[at(first)] & event_code_flag) != 0;
        for (; i < count && times[i] == times[first]; ++i) {
            mixed = mixed || order.codes[at(i)] != order.codes[at(first)];
            event = event || (order.codes[at(i)] & event_code_flag) != 0;
        }
        // Without an event among them the tied entries only leave the risk
        // set, one after the other, between the same two events: in any
        // order they leave the statistics the same numbers.
        if (!mixed || !event) continue;
        if (!placed) set_order(sample, n, t, s);
        placed = true;
        order_tie(s, finals, at_risk, first, i, order);
    }
    return true;
}

} // namespace trialsim
