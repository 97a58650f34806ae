/*
 * Checks and stores the piecewise accrual option. The lengths text sets the number of pieces and
 * their lengths, and the rates text must then give exactly that many rates, with a total subject
 * count in range. Values sit 1-based in an IntervalArray, with index 0 unused.
 * accept_accrual_rates reads design.accrual_pieces, so the lengths must be accepted first. Any
 * refusal leaves the design unchanged.
 */
#include "design/accrual_pieces.h"

#include <algorithm>

#include "design/entry_check.h"
#include "design/sample_size.h"

namespace trialsim {

namespace {

/// Reads `count` numbers as the dialogs read a list into values[1..count];
/// false when the text is no such list.
bool read_values(std::string_view text, int count, IntervalArray& values)
{
    // check_entry_text prepares the text into parse_text, which read_list_entry then parses into
    // values[1..count].
    EntryBuffer parse_text;
    if (check_entry_text(text, EntryMode::list, count, parse_text) != EntryStatus::accepted) return false;
    return read_list_entry({parse_text.data(), parse_text.size()},
                           std::span(values).subspan(1, static_cast<std::size_t>(count)));
}

bool all_positive(const IntervalArray& values, int count)
{
    // Checks elements 1..count only; with count 0 the range is empty and the result is true.
    return std::all_of(values.begin() + 1, values.begin() + 1 + count, [](float v) { return v > 0.0f; });
}

// Sums in float, piece by piece; lengths 0.5, 2.5 at rates 50, 300 give 25 + 750 = 775.
float subjects_of(const IntervalArray& lengths, const IntervalArray& rates, int count)
{
    float subjects = 0.0f;
    for (int i = 1; i <= count; ++i)
        subjects = subjects + rates[static_cast<std::size_t>(i)] * lengths[static_cast<std::size_t>(i)];
    return subjects;
}

} // namespace

Refusal accept_accrual_lengths(std::string_view text, TrialDesign& design)
{
    const int count = values_in(text);
    // The count is checked before any parsing, so the values cannot run past the array.
    if (count > max_intervals) return "at most 20 accrual pieces allowed";
    IntervalArray lengths{};
    // An empty text gives count 0: nothing is parsed and the pieces are cleared.
    if (count > 0 && !read_values(text, count, lengths)) return "the lengths must be numbers";
    if (!all_positive(lengths, count)) return "every accrual length must be above 0";
    design.accrual_pieces = count;
    design.accrual_lengths = lengths;
    return {};
}

Refusal accept_accrual_rates(std::string_view text, TrialDesign& design)
{
    const int count = values_in(text);
    const int pieces = design.accrual_pieces;
    // Both empty is accepted and leaves accrual_rates as they were.
    if (count == 0 && pieces == 0) return {};
    // For example, two lengths with three rates are refused.
    if (count != pieces) return "give one accrual rate for each accrual length";
    IntervalArray rates{};
    if (!read_values(text, count, rates)) return "the rates must be numbers";
    if (!all_positive(rates, count)) return "every accrual rate must be above 0";
    const float subjects = subjects_of(design.accrual_lengths, rates, count);
    // For example, one piece of 0.5 years at 1 a year gives 0.5 subjects and is refused.
    if (subjects < 1.0f) return "the sample size (accrual lengths times rates) is below 1";
    // The bound is exclusive at largest_sample_size + 1, compared in float.
    if (subjects >= static_cast<float>(largest_sample_size + 1)) return too_many_by_pieces;
    design.accrual_rates = rates;
    return {};
}

bool uses_accrual_pieces(const TrialDesign& design) { return design.accrual_pieces > 0; }

float piecewise_subjects(const TrialDesign& design)
{
    // With zero pieces the loop does not run and the result is 0.
    return subjects_of(design.accrual_lengths, design.accrual_rates, design.accrual_pieces);
}

} // namespace trialsim
