#pragma once
// The analysis set of one analysis as the statistics read it: the group and
// event flag of every entry in the order that sort_analysis_set leaves them.
//
// At time t a subject in the set is either final, when its event or its
// censoring came before t (its observed time is then its event time or its
// censoring time, whatever t is), or still at risk, with the observed time
// t - entry. The final subjects are sorted by their final time once per trial;
// the subjects at risk are in the order of their entry times, latest entry
// first, at every analysis (t - entry falls as entry rises, also after
// rounding). Each analysis merges the two orders in one pass.
//
// Only entries of equal time can be ordered differently by the merge and by
// the exchange sort. The statistics read the groups and flags in sorted order
// and nothing else, so entries of equal time that also share group and flag
// can stand in any order: the statistics see the same sequence. So can
// entries of equal time none of which is an event: they leave the risk set
// between the same two events, and the statistics read only how many of
// them, and of which group, are gone by each event. Where equal times carry
// an event and different groups or flags, the order of the exchange sort is
// reconstructed (exchange_sort_ties.h).

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/exchange_sort_ties.h"
#include "engine/trial_sample.h"
#include "numerics/kernel_set.h"

namespace trialsim {

inline constexpr std::uint8_t event_code_flag = 1;      // the event was observed
inline constexpr std::uint8_t event_code_treatment = 2; // the entry is in the treatment group

struct EventOrder {
    EventOrder() = default;
    explicit EventOrder(int subjects) { fit_column(codes, subjects); }

    int count = 0;                   // entries in the set
    std::vector<std::uint8_t> codes; // [0..count-1] in sorted order
};

/// Working storage of order_events, sized once per worker for the trial's
/// subjects (about 150 bytes a subject). Subjects are numbered 1..n as in the
/// sample.
struct EventOrderScratch {
    template <typename T> using PerSubject = std::vector<T>; // [0..n]

    EventOrderScratch() = default;
    explicit EventOrderScratch(int subjects) { size_for(subjects); }

    // The candidates (subjects with a positive censoring time, the only ones
    // ever in a set) in one order, with what an analysis reads of them.
    struct Columns {
        PerSubject<float> entry;
        PerSubject<float> event;
        PerSubject<float> censoring;
        PerSubject<float> final_time;  // event time if at most the censoring time, else censoring time
        PerSubject<std::uint8_t> code; // as final (by final time) or as at risk (by entry)
        PerSubject<std::uint32_t> subject;

        void size_for(int subjects);
    };

    // Of the trial, from prepare_event_order.
    bool usual = false;                    // no time that is not a number, every group 0 or 1
    bool entries_from_zero = false;        // no candidate entered before time 0
    float horizon = 0;                     // no analysis after this time
    KernelSet kernels = KernelSet::scalar; // of the pick
    int candidates = 0;
    PerSubject<float> final_times; // per subject
    struct alignas(16) SubjectTimes {
        float entry;
        float event;
        float censoring;
        float final_time;
    };
    PerSubject<SubjectTimes> subject_times; // per subject, for the columns
    PerSubject<std::uint8_t> final_codes;
    PerSubject<std::uint8_t> group_codes;
    Columns by_final_time; // [0..candidates-1]; beyond the horizon in no order when entries_from_zero
    Columns by_entry;      // [0..candidates-1], latest entry first

    // Of one analysis.
    PerSubject<float> final_list; // final subjects in order, then +infinity
    PerSubject<std::uint8_t> final_list_codes;
    PerSubject<std::uint32_t> final_list_subjects;
    PerSubject<float> risk_list; // subjects at risk in order, then +infinity
    PerSubject<std::uint8_t> risk_list_codes;
    PerSubject<std::uint32_t> risk_list_subjects;
    PerSubject<float> merged_times;

    // For ties of mixed group or flag.
    PerSubject<float> set_times; // observed times in the order of build_analysis_set
    PerSubject<int> set_places;  // per subject: its place in that order
    PerSubject<int> tied;
    TieOrderScratch ties;

    // For the sorts of the trial.
    PerSubject<std::uint64_t> keys;
    PerSubject<std::uint64_t> spare;
    std::array<std::array<std::uint32_t, 2048>, 4> histogram{}; // per radix digit

    /// Room for trials of up to `subjects` subjects; never shrinks.
    void size_for(int subjects);
};

/// Sorts the subjects 1..n of `sample` for order_events at times up to
/// `horizon`. Once per trial. A scratch with room for fewer subjects is grown
/// first.
void prepare_event_order(const TrialSample& sample, int n, EventOrderScratch& scratch,
                         float horizon = std::numeric_limits<float>::infinity());

/// The entries of the set that build_analysis_set(sample, n, t) would build,
/// as codes in the order that sort_analysis_set would leave them, up to the
/// order within runs of censored entries of equal time; `scratch`
/// prepared for this sample. Returns false when an observed time could be
/// something other than a number or t is not finite, or a group is neither 0
/// nor 1: the exchange sort then is no sort in the usual sense, and only the
/// straightforward computation gives its order. Allocates nothing.
/// Also false for a t beyond the horizon of prepare_event_order. `order` is
/// grown first if it has room for fewer than n entries.
bool order_events(const TrialSample& sample, int n, float t, EventOrderScratch& scratch, EventOrder& order);

} // namespace trialsim
