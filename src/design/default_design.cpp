/*
 * Fills a design with a sample trial's entry texts and three radio choices, leaving every other
 * member as it was.
 */
#include "design/default_design.h"

#include "design/trial_design.h"

namespace trialsim {

void load_default_design(TrialDesign& d)
{
    // Each count text matches the length of its list: 9 analysis times, 2 statistics with two
    // values per list, 2 and 3 curve intervals, and 5 drop-in and drop-out points.
    d.num_analyses_text.assign("9");
    d.analysis_times_text.assign("1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5");
    d.accrual_period_text.assign("3");
    d.accrual_rate_text.assign("300");
    d.type1_error_text.assign("0.05");
    d.num_sides_text.assign("2");
    d.seed_text.assign("666");
    d.num_simulations_text.assign("100");

    d.num_statistics_text.assign("2");
    d.rho_text.assign("0, 1");
    d.tau_text.assign("0, 0");
    d.variance_min_text.assign("0, 0");
    d.variance_max_text.assign("0, 0");

    // Method 2 with use function 4 is the Siegmund use function, which is why siegmund_b_text is
    // filled and no other boundary text is.
    d.boundary_method_choice = 2;
    d.use_function_choice = 4;
    d.siegmund_b_text.assign("3");

    d.baseline_intervals_text.assign("2");
    d.baseline_cutpoints_text.assign("5, 8");
    d.baseline_survival_text.assign("0.5, 0");
    d.alt_intervals_text.assign("3");
    d.alt_cutpoints_text.assign("1, 3, 8");
    d.alt_survival_text.assign("0.9, 0.7, 0");
    // Alternative 1 means survival probabilities, so alt_survival_text is filled and
    // hazard_ratios_text is not touched.
    d.alt_method_choice = 1;

    d.cens_control_intervals_text.assign("2");
    d.cens_control_cutpoints_text.assign("5, 8");
    d.cens_control_survival_text.assign("0.933, 0");
    d.cens_treat_intervals_text.assign("2");
    d.cens_treat_cutpoints_text.assign("5, 8");
    d.cens_treat_survival_text.assign("0.937, 0");

    d.dropin_points_text.assign("5");
    d.dropin_times_text.assign("0, 1, 2, 3, 4");
    d.dropin_rates_text.assign("0.03, 0.03, 0.03, 0.03, 0.03");
    d.dropout_points_text.assign("5");
    d.dropout_times_text.assign("0, 1, 2, 3, 4");
    d.dropout_rates_text.assign("0.1, 0.1, 0.1, 0.1, 0.1");
}

} // namespace trialsim
