#pragma once
// The number of subjects a design accrues, and its limit, in one place for
// the dialogs' checks, design files, the run, sweeps and the size search.

#include <string_view>

#include "design/trial_design.h"

namespace trialsim {

namespace sample_size_detail {
// Whether `text` ends in " " and the decimal digits of `number`.
constexpr bool ends_in_number(std::string_view text, int number)
{
    for (; number > 0; number /= 10) {
        if (text.empty() || text.back() != static_cast<char>('0' + number % 10)) return false;
        text.remove_suffix(1);
    }
    return !text.empty() && text.back() == ' ';
}
} // namespace sample_size_detail

/// The limit in words, one reason for each way a design gives its size.
inline constexpr std::string_view too_many_by_period =
    "the sample size (accrual period times accrual rate) is above 100000";
inline constexpr std::string_view too_many_by_pieces = "the sample size (accrual lengths times rates) is above 100000";
static_assert(sample_size_detail::ends_in_number(too_many_by_period, largest_sample_size) &&
                  sample_size_detail::ends_in_number(too_many_by_pieces, largest_sample_size),
              "the reasons name largest_sample_size");

/// The whole part of `subjects`, or largest_sample_size + 1 for any number
/// above the limit (compared in floating point first, so that no huge or
/// undefined number is converted).
int whole_subjects(float subjects);

/// The subjects that accrue at `rate` over `period`: whole_subjects of their
/// product in single precision.
int accrued_subjects(float rate, float period);

/// The design's sample size: whole_subjects of its accrual pieces' subjects
/// when it has pieces, else accrued_subjects of its accrual rate and period.
int design_sample_size(const TrialDesign& design);

} // namespace trialsim
