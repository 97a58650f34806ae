/*
 * Reads the two texts of the event-driven analysis option into a TrialDesign and checks what is
 * stored against the design as it stands. Both readers parse into a copy of the stored array and
 * run the checks from field_checks before writing the array, its count and the flag, so a refusal
 * changes nothing. Event counts must be accepted first, because latest times are refused while
 * event_driven is not 1. event_analyses_fit rechecks both later against a new number of analyses
 * or subjects.
 */
#include "design/event_analyses.h"

#include <cstddef>

#include "design/entry_check.h"
#include "design/field_checks.h"
#include "design/sample_size.h"

namespace trialsim {

namespace {

// True for an empty text as well as one of only blanks.
bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The numbers of a list separated by blanks or commas, as many as the design
// has analyses, into values[1..num_analyses]; a reason when they are not.
Refusal read_one_per_analysis(std::string_view text, const TrialDesign& design, AnalysisArray& values,
                              Refusal wrong_count)
{
    const int K = design.num_analyses;
    // A number of analyses outside 1..max_analyses can never be matched, so it is reported as the
    // wrong count without parsing.
    if (K < 1 || K > max_analyses) return wrong_count;
    EntryBuffer parse_text;
    switch (check_entry_text(text, EntryMode::list, K, parse_text)) {
    case EntryStatus::accepted: break;
    case EntryStatus::incomplete: return wrong_count;
    case EntryStatus::illegal: {
        // Told apart from a stray character: the wrong number of values.
        EntryBuffer any_count;
        // If the text is accepted as a list of some other length, its numbers are fine and only
        // their count is wrong; otherwise it holds something that is not a number.
        for (int count = 1; count <= static_cast<int>(entry_buffer_length); ++count)
            if (check_entry_text(text, EntryMode::list, count, any_count) == EntryStatus::accepted) return wrong_count;
        return "not a list of numbers";
    }
    }
    // The K values fill elements 1..K; element 0 keeps its old value.
    if (!read_list_entry({parse_text.data(), parse_text.size()},
                         std::span<float>(values).subspan(1, static_cast<std::size_t>(K))))
        return "not a list of numbers";
    return {};
}

} // namespace

Refusal accept_analysis_events(std::string_view text, TrialDesign& design)
{
    if (blank(text)) {
        design.event_driven = 0;
        design.latest_times_given = 0;
        return {};
    }
    AnalysisArray counts = design.analysis_events;
    if (const Refusal reason = read_one_per_analysis(text, design, counts, "give one event count per analysis");
        !reason.empty())
        return reason;
    if (const Refusal reason = analysis_events_check(counts, design.num_analyses); !reason.empty()) return reason;
    if (const Refusal reason = analysis_events_within_sample(counts, design.num_analyses, design); !reason.empty())
        return reason;
    // Written only after all three checks pass; for example 100, 200, 300 with 250 subjects is
    // refused by the last check and the old counts stay.
    design.analysis_events = counts;
    design.num_event_counts = design.num_analyses;
    design.event_driven = 1;
    return {};
}

Refusal accept_latest_analysis_times(std::string_view text, TrialDesign& design)
{
    if (blank(text)) {
        design.latest_times_given = 0;
        return {};
    }
    if (design.event_driven != 1) return "latest times need event counts (analysis_events)";
    AnalysisArray times = design.latest_analysis_times;
    if (const Refusal reason = read_one_per_analysis(text, design, times, "give one latest time per analysis");
        !reason.empty())
        return reason;
    if (const Refusal reason = latest_analysis_times_check(times, design.num_analyses); !reason.empty()) return reason;
    design.latest_analysis_times = times;
    design.num_latest_times = design.num_analyses;
    design.latest_times_given = 1;
    return {};
}

bool event_analyses_fit(const TrialDesign& design, int sample_size)
{
    if (design.event_driven != 1) return true;
    const int K = design.num_analyses;
    if (design.num_event_counts != K || analysis_events_check(design.analysis_events, K) != Refusal{}) return false;
    // The counts were just checked to increase, so the last one is the largest and the only one
    // compared with the subjects.
    if (design.analysis_events[static_cast<std::size_t>(K)] > static_cast<float>(sample_size)) return false;
    if (design.latest_times_given != 1) return true;
    return design.num_latest_times == K && latest_analysis_times_check(design.latest_analysis_times, K) == Refusal{};
}

} // namespace trialsim
