#pragma once
// The report lines a simulation run writes after the design echo: the
// boundary preparation of each statistic, the number of subjects, the
// messages met on the way and, once all replicates are done, the results.

#include <array>
#include <string>
#include <vector>

#include "design/trial_design.h"
#include "engine/run_messages.h"
#include "engine/information_check.h"
#include "engine/simulation_results.h"

namespace trialsim {

struct SimulationReport;

/// Haybittle-type method: the heading and "  for the   ith stat is  c.cc" with
/// the final boundary c that the search left at the last analysis.
void write_haybittle_lines(SimulationReport& report, int statistic, float final_boundary);

/// "The variances of the  1st statistic under the null are:" (suffix st, nd, rd,
/// th by `statistic`), then V(1)..V(K) in one line of 12(F7.2, 2X).
void write_null_variance_lines(SimulationReport& report, int statistic, int num_analyses,
                               const AnalysisArray& null_variances);

/// The smallest needed and largest allowed variance of one statistic, two lines;
/// nothing when there is a single analysis (`num_analyses` 1).
void write_variance_range_lines(SimulationReport& report, int num_analyses, float variance_min, float variance_max);

/// One line per statistic whose observed information at the last analysis
/// is off its null variance: "The observed information of statistic  1 at
/// the last analysis,    104.41, is  25% above its null variance,     83.61."
void write_information_gap_lines(SimulationReport& report, const std::vector<InformationGap>& gaps);

/// The same on one line for standard error: "statistic 1: the mean observed
/// information at the last analysis, 104.41, is 25% above its null variance
/// there, 83.61".
std::string information_gap_note(const InformationGap& gap);

/// "The total number of subjects simulated =" with N in I5.
void write_subject_count(SimulationReport& report, int subjects);

/// The results section. Per statistic i: power p = rejections[i] / NSIM, its
/// standard error sqrt((1 - p) p / NSIM) and the average stopping time
/// stop_time_sum[i] / NSIM, all in single precision; with the user boundaries
/// (method 4) or the per-analysis errors e(k) = cumulative_error[k] -
/// cumulative_error[k-1] (method 1) from `design`.
void write_results(SimulationReport& report, const TrialDesign& design, const RejectionCounts& rejections,
                   const StatisticArray& stop_time_sum, int num_simulations);

/// A run stopped early: "The run was stopped after N of M simulations."
void write_stopped_line(SimulationReport& report, int done, int requested);

/// Haybittle-type search failed: "b is too small.  I will increase b by 0.1".
void write_b_too_small(SimulationReport& report);

/// Siegmund check found no b: " b is set to 3." (free format).
void write_siegmund_b_reset(SimulationReport& report);

/// Siegmund check failed once: " The present b is too small. " and
/// " I will increase b by 0.1." (free format, two lines).
void write_siegmund_b_increase(SimulationReport& report);

/// No subject in the analysis set of replicate `replicate` at time `time`:
/// "no life enters before" t and "no. of simulation=" r (free format).
void write_no_entry_lines(SimulationReport& report, float time, int replicate);

// The same message lines as laid-out texts, for a caller that decides itself
// whether and where they go (store them with next_line and store_line).
std::string b_too_small_line();
std::string siegmund_b_reset_line();
std::array<std::string, 2> siegmund_b_increase_lines();
std::array<std::string, 2> no_entry_lines(float time, int replicate);

/// The lines of a run's message: one, or the pair of siegmund_b_increase and
/// no_entry. haybittle_b_limit: "b is not raised beyond" b ": the last
/// analysis cannot spend the type I error."; siegmund_range_not_finite: "The
/// variance range is not finite, so no b meets the type I error; b stays" b
/// (free format).
std::vector<std::string> message_lines(const RunMessage& message);

} // namespace trialsim
