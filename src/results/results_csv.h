#pragma once
// The results of a run as a CSV table (RFC 4180, LF line ends): one row per
// statistic and analysis, for read.csv and pandas without reshaping.

#include <string>
#include <string_view>

namespace trialsim {

struct RunResults;

/// The header row of the table.
inline constexpr std::string_view results_csv_header =
    "statistic,rho,tau,analysis,time,running,rejected_upper,rejected_lower,stopped_futility,cumulative_power,"
    "mean_boundary,mean_information,mean_events,mean_subjects,null_variance,information_ratio";

/// The columns added after those of the header for a design whose analyses
/// are at numbers of events: the count, the latest time (empty without one)
/// and the calendar time of the analysis over every replicate (its mean is
/// `time`), with the mean events seen by then.
inline constexpr std::string_view event_look_csv_columns =
    ",event_count,latest_time,time_quartile1,time_median,time_quartile3,mean_look_events";

/// The header and one row per statistic and analysis, statistics and
/// analyses numbered from 1. Reals read back to the same value (those from
/// the design as single precision); an empty field is a mean that nothing
/// was averaged for.
std::string results_csv(const RunResults& results);

} // namespace trialsim
