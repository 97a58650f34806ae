#pragma once
// The one record of every design input: the parsed numbers, the entry texts as
// typed, the radio choices and the completeness flags.
//
// Arrays are indexed from 1 as the statisticians' notation is; element 0 is an
// anchor where the design has one (time 0, survival 1, cumulative error 0) and
// unused otherwise. Every reader uses only the first `count` elements; values
// beyond the count are left from earlier confirmations and never cleared.
//
// Ownership: the application creates exactly one TrialDesign and passes it by
// reference. The input dialogs write numbers, texts and flags; the default
// design writes texts and choices; a simulation run reads the numbers and uses
// a few fields as working storage (boundary_b, upper_boundary,
// cumulative_error, variance_min, variance_max, seed) that persist into the
// next run.

#include <array>
#include <cstddef>

#include "design/fixed_text.h"

namespace trialsim {

inline constexpr int max_analyses = 12;
inline constexpr int max_statistics = 5;
inline constexpr int max_intervals = 20; // curve intervals and crossover points
/// The largest number of subjects a simulated trial may have. The engine's
/// storage is sized by the design's own sample size, once per run and thread.
inline constexpr int largest_sample_size = 100000;
/// The width of a list's entry text. It holds the longest list a design
/// takes (20 values of up to 10 characters, each with ", " after it), so that
/// a list is read whole or refused, never cut.
inline constexpr std::size_t list_text_length = 240;

using AnalysisArray = std::array<float, max_analyses + 1>;    // [1..12], [0] anchor
using StatisticArray = std::array<float, max_statistics + 1>; // [1..5]
using IntervalArray = std::array<float, max_intervals + 1>;   // [1..20], [0] anchor

struct TrialDesign {
    // Interim analysis information.
    int num_analyses = 0;
    AnalysisArray analysis_times{};
    float accrual_period = 0;
    float accrual_rate = 0;
    float type1_error = 0;
    int num_sides = 0;
    int seed = 0;
    int num_simulations = 0;

    // Analyses at numbers of events, an option. With event_driven 1, analysis k
    // takes place at the analysis_events[k]-th event of the trial (both groups
    // together) instead of at analysis_times[k]; with latest_times_given 1 as
    // well, at latest_analysis_times[k] when that comes first.
    int event_driven = 0;
    AnalysisArray analysis_events{};
    int num_event_counts = 0; // the analyses they were given for
    int latest_times_given = 0;
    AnalysisArray latest_analysis_times{};
    int num_latest_times = 0;

    // Group sequential test statistics (beta family, weights S^rho (1-S)^tau).
    int num_statistics = 0;
    StatisticArray rho{};
    StatisticArray tau{};
    StatisticArray variance_min{};
    StatisticArray variance_max{};

    // Stopping boundaries.
    int boundary_method = 0; // 1 Slud-Wei, 2 use function, 3 Haybittle, 4 user
    int use_function = 0;    // 1 O'Brien-Fleming, 2 Pocock, 3 linear, 4 Siegmund
    float boundary_b = 0;
    AnalysisArray cumulative_error{}; // [0] = 0
    AnalysisArray upper_boundary{};
    AnalysisArray futility_boundary{};
    float futility_flag = 0; // 1.0 no futility stop, 2.0 futility stop; compare with 1.5

    // Survival functions.
    int baseline_intervals = 0;
    IntervalArray baseline_cutpoints{}; // [0] = 0
    IntervalArray baseline_survival{};  // [0] = 1
    int alt_intervals = 0;
    IntervalArray alt_cutpoints{}; // [1..], no element 0
    float alt_method = 0;          // 1.0 survival probabilities, 2.0 hazard ratios; compare with 1.5
    IntervalArray alt_survival{};  // [0] = 1
    IntervalArray hazard_ratios{}; // [1..]

    // Censoring functions, one curve per group.
    int cens_control_intervals = 0;
    IntervalArray cens_control_cutpoints{};
    IntervalArray cens_control_survival{};
    int cens_treat_intervals = 0;
    IntervalArray cens_treat_cutpoints{};
    IntervalArray cens_treat_survival{};

    // Noncompliance: drop-in (control to treatment), drop-out (treatment to control).
    int dropin_points = 0;
    IntervalArray dropin_times{};
    IntervalArray dropin_rates{};
    int dropout_points = 0;
    IntervalArray dropout_times{};
    IntervalArray dropout_rates{};

    // Design options. Each option left empty is not used: the design runs as
    // it would without it.
    float allocation_treatment = 1.0f; // the allocation ratio treatment : control
    float allocation_control = 1.0f;
    int accrual_pieces = 0;          // 0: one accrual period at one rate
    IntervalArray accrual_lengths{}; // [1..accrual_pieces], years
    IntervalArray accrual_rates{};   // [1..accrual_pieces], subjects a year
    int null_variance_scale = 0;     // null_variance_curves or null_variance_average_density

    // Radio choices, kept between openings of their dialogs.
    int boundary_method_choice = 1;
    int use_function_choice = 1;
    int futility_choice = 1; // 1 No, 2 Yes
    int alt_method_choice = 1;

    // Completeness flags, one per input category.
    int interim_complete = 0;
    int statistics_complete = 0;
    int boundary_complete = 0;
    int survival_complete = 0;
    int censoring_complete = 0;
    int noncompliance_complete = 0;
    // The options have defaults, and their OK stores all of them or none: a
    // refused confirmation leaves them, this flag included, as they were.
    int options_complete = 1;

    // Entry texts.
    FixedText<6> num_analyses_text;
    FixedText<list_text_length> analysis_times_text;
    FixedText<12> accrual_period_text;
    FixedText<10> accrual_rate_text;
    FixedText<10> type1_error_text;
    FixedText<6> num_sides_text;
    FixedText<16> seed_text;
    FixedText<10> num_simulations_text;
    FixedText<list_text_length> analysis_events_text;
    FixedText<list_text_length> latest_analysis_times_text;

    FixedText<6> num_statistics_text;
    FixedText<list_text_length> rho_text;
    FixedText<list_text_length> tau_text;
    FixedText<list_text_length> variance_min_text;
    FixedText<list_text_length> variance_max_text;

    FixedText<list_text_length> error_spending_text;
    FixedText<10> siegmund_b_text;
    FixedText<10> haybittle_b_text;
    FixedText<list_text_length> upper_boundary_text;
    FixedText<list_text_length> futility_boundary_text;

    FixedText<6> baseline_intervals_text;
    FixedText<list_text_length> baseline_cutpoints_text;
    FixedText<list_text_length> baseline_survival_text;
    FixedText<6> alt_intervals_text;
    FixedText<list_text_length> alt_cutpoints_text;
    FixedText<list_text_length> alt_survival_text;
    FixedText<list_text_length> hazard_ratios_text;

    FixedText<6> cens_control_intervals_text;
    FixedText<list_text_length> cens_control_cutpoints_text;
    FixedText<list_text_length> cens_control_survival_text;
    FixedText<6> cens_treat_intervals_text;
    FixedText<list_text_length> cens_treat_cutpoints_text;
    FixedText<list_text_length> cens_treat_survival_text;

    FixedText<6> dropin_points_text;
    FixedText<list_text_length> dropin_times_text;
    FixedText<list_text_length> dropin_rates_text;
    FixedText<6> dropout_points_text;
    FixedText<list_text_length> dropout_times_text;
    FixedText<list_text_length> dropout_rates_text;

    FixedText<list_text_length> allocation_ratio_text;
    FixedText<list_text_length> accrual_lengths_text;
    FixedText<list_text_length> accrual_rates_text;
    FixedText<60> null_variance_text;
};

} // namespace trialsim
