// The input dialogs' templates: one per input category and one per boundary
// method. Titles and labels are kept exactly as the program has always shown
// them, odd spellings and blanks included.

#include <array>

#include "dialogs/dialog_catalog.h"
#include "dialogs/dialog_resources.h"
#include "dialogs/template_builders.h"
#include "design/trial_design.h"

namespace trialsim {
namespace {

using namespace templates;
namespace r = resource;

// A list's edit reads as many characters as its entry text holds; the edit
// shows the start of a longer list and scrolls with the cursor.
constexpr int list_entry_length = static_cast<int>(list_text_length);

// Each group box title is also the group its controls name: a label or edit passes the same string
// to sit inside that box.
constexpr std::string_view looking_time = "Looking Time";
constexpr std::string_view sample_size = "Sample Size";
constexpr std::string_view miscellanea = "Miscellanea";

// Each entry text ends in "_text", which key_name_of_entry_text strips, so "num_analyses_text" is
// filled from and read into the key "num_analyses". An entry text that names no key of the
// dialog's category leaves its edit unfilled on opening and unread by OK. The number after the
// entry text is the edit's length: 6, 10, 12 or 16 for single values, and list_entry_length for
// the analysis times. The OK and Help button ids must equal ok_id and help_id in the dialog's
// description, or the handlers attach to no control.
constexpr std::array interim_controls{
    group_box(looking_time),
    label("Number of Interim Analysis", looking_time),
    edit(r::interim_num_analyses, "num_analyses_text", 6, looking_time),
    label("Times of Interim Analysis", looking_time),
    edit(r::interim_analysis_times, "analysis_times_text", list_entry_length, looking_time),
    group_box(sample_size),
    label("Accrual Period", sample_size),
    edit(r::interim_accrual_period, "accrual_period_text", 12, sample_size),
    label("Accrual Rate", sample_size),
    edit(r::interim_accrual_rate, "accrual_rate_text", 10, sample_size),
    group_box(miscellanea),
    label("Type I Error", miscellanea),
    edit(r::interim_type1_error, "type1_error_text", 10, miscellanea),
    label("1 or 2 Side Test", miscellanea),
    edit(r::interim_num_sides, "num_sides_text", 6, miscellanea),
    label("Random Seed", miscellanea),
    edit(r::interim_seed, "seed_text", 16, miscellanea),
    label("Number of Simulation", miscellanea),
    edit(r::interim_num_simulations, "num_simulations_text", 10, miscellanea),
    default_button(r::interim_ok, "&OK"),
    cancel_button("&Cancel"),
    help_button(r::interim_help_button, "&Help", r::interim_help),
};

// There are no group boxes, so every control sits directly in the dialog. The rho, tau and two
// variance lists hold one value per statistic, so each is list_entry_length long.
constexpr std::array statistics_controls{
    label("Number of statistics"),
    edit(r::statistics_count, "num_statistics_text", 6),
    label("Rho values of the above statistics"),
    edit(r::statistics_rho, "rho_text", list_entry_length),
    label("Tau values of the above statistics"),
    edit(r::statistics_tau, "tau_text", list_entry_length),
    label("The smallest variances of the statistics"),
    edit(r::statistics_variance_min, "variance_min_text", list_entry_length),
    label("The maximum variances of the statistics"),
    edit(r::statistics_variance_max, "variance_max_text", list_entry_length),
    default_button(r::statistics_ok, "OK"),
    cancel_button(),
    help_button(r::statistics_help_button, "Help", r::statistics_help),
};

// Holds only radios and buttons. An OK here reads no edit text and can use only the pending radio
// choice, numbered 1 to 4. The prompt is the only label with its own id, and {} passes it no
// group.
constexpr std::array method_controls{
    label("Please choose one of the following methods:", {}, r::method_prompt),
    radio(r::method_slud_wei, "1.  Slud and Wei method", 1),
    radio(r::method_lan_demets, "2. Lan and Demets method", 2),
    radio(r::method_haybittle, "3.  Haybittle Method", 3),
    radio(r::method_user, "4.  None of above, user-specified  boundary", 4),
    default_button(r::method_next, "&Next"),
    cancel_button("&Cancel"),
    help_button(r::method_help_button, "&Help", r::boundary_help),
};

// The single edit takes one error per interim analysis, as the second label says. Its Help, like
// that of the other boundary templates, opens r::boundary_help.
constexpr std::array error_spending_controls{
    label("Input the piecewise error e(i)"),
    edit(r::error_spending_errors, "error_spending_text", list_entry_length),
    label("Where i=1,  2, ..., k. The k is a number of interim analysis"),
    default_button(r::error_spending_ok, "Ok"),
    cancel_button(),
    help_button(r::error_spending_help_button, "Help", r::boundary_help),
};

// Title of the box around the four use-function radios.
constexpr std::string_view select_one = "Please select one";
// Title of the box holding the b edit, which its label ties to radio 4.
constexpr std::string_view if_select_4 = "If select 4, please input the following";

// The radios, numbered 1 to 4, share the first box. The b edit and its labels sit in the second
// box. The rule "b<0.01 is set to 3" appears here only as label text.
constexpr std::array use_function_controls{
    group_box(select_one),
    radio(r::use_function_obrien_fleming, "1-- O'Brien and Fleming Use Function", 1, select_one),
    radio(r::use_function_pocock, "2-- Pocock Use Function", 2, select_one),
    radio(r::use_function_linear, "3-- Linear Use Function", 3, select_one),
    radio(r::use_function_siegmund, "4-- Siegmund's Use Function", 4, select_one),
    group_box(if_select_4),
    label("b", if_select_4),
    edit(r::use_function_b, "siegmund_b_text", 10, if_select_4),
    label("(If b<0.01, b is set to 3.)", if_select_4),
    default_button(r::use_function_ok, "OK"),
    cancel_button(),
    help_button(r::use_function_help_button, "Help", r::boundary_help),
};

// Two labels stand above one edit, none of them in a group.
constexpr std::array haybittle_controls{
    label("Input the b in the repeated significance test:"),
    label("b"),
    edit(r::haybittle_b, "haybittle_b_text", 10),
    default_button(r::haybittle_ok, "Ok"),
    cancel_button(),
    help_button(r::haybittle_help_button, "Help", r::boundary_help),
};

// Title of the box holding both the futility radios and the lower boundary edit.
constexpr std::string_view futility = "Futility";

// The upper boundary edit sits outside any box. Inside Futility, "No" is radio 1 and "Yes" radio
// 2, and the lower boundary edit follows them. Both edits take k values, so both are
// list_entry_length long.
constexpr std::array user_boundary_controls{
    label("Input k boundary values"),
    edit(r::user_upper_boundary, "upper_boundary_text", list_entry_length),
    group_box(futility),
    label("Do you want stop for futility?", futility),
    radio(r::user_futility_no, "   No", 1, futility),
    radio(r::user_futility_yes, "  Yes", 2, futility),
    label("If you choice \"Yes\", please input the k lower futility boundary values:", futility),
    edit(r::user_futility_boundary, "futility_boundary_text", list_entry_length, futility),
    default_button(r::user_ok, "OK"),
    cancel_button(),
    help_button(r::user_help_button, "Help", r::boundary_help),
};

// Title of the first box in the survival template.
constexpr std::string_view baseline = "Baseline Distribution";
constexpr std::string_view alternative = "Alternative Distribution";
// Used as the title of a box nested inside the alternative box, by passing alternative as its
// group.
constexpr std::string_view alt_way = "Select one of the methods for specifying survival function";
// These three labels are shared by the baseline box here and by both boxes of the censoring
// template. The leading and trailing blanks are kept as they stand.
constexpr std::string_view intervals_up_to_20 = "Number of Intervals(l): (l <= 20)";
constexpr std::string_view right_cutpoints = "Right Cutpoints of the intervals ";
constexpr std::string_view probabilities = "Survival probabilities at the right cutpoints";

// The baseline box uses the shared labels, while the alternative box has its own shorter ones. The
// nested box holds radio 1, survival functions, and radio 2, hazard ratios, with an edit for each.
// Opening leaves an edit empty when its key's shown_for does not hold the design.
constexpr std::array survival_controls{
    group_box(baseline),
    label(intervals_up_to_20, baseline),
    edit(r::survival_baseline_intervals, "baseline_intervals_text", 6, baseline),
    label(right_cutpoints, baseline),
    edit(r::survival_baseline_cutpoints, "baseline_cutpoints_text", list_entry_length, baseline),
    label(probabilities, baseline),
    edit(r::survival_baseline_survival, "baseline_survival_text", list_entry_length, baseline),
    group_box(alternative),
    label("Number of Intervals", alternative),
    edit(r::survival_alt_intervals, "alt_intervals_text", 6, alternative),
    label("Right Cutpoints", alternative),
    edit(r::survival_alt_cutpoints, "alt_cutpoints_text", list_entry_length, alternative),
    group_box(alt_way, alternative),
    radio(r::survival_by_probabilities, "1. Non_increasing Piecewise ExponentialFunction", 1, alt_way),
    radio(r::survival_by_hazard_ratios, "2. Hazard Ratio Function", 2, alt_way),
    label("Input survival functions", alt_way),
    edit(r::survival_alt_survival, "alt_survival_text", list_entry_length, alt_way),
    label("Input hazard ratios", alt_way),
    edit(r::survival_hazard_ratios, "hazard_ratios_text", list_entry_length, alt_way),
    default_button(r::survival_ok, "OK"),
    cancel_button(),
    help_button(r::survival_help_button, "Help", r::survival_help),
};

// Titles of the two censoring boxes, one per arm.
constexpr std::string_view control_group = "Censoring distribution for control group";
constexpr std::string_view treatment_group = "Censoring distribution for treatment group";

// Both boxes have the same three labels. Only the entry text prefixes cens_control_ and
// cens_treat_ keep their keys apart, so each edit reaches its own arm.
constexpr std::array censoring_controls{
    group_box(control_group),
    label(intervals_up_to_20, control_group),
    edit(r::censoring_control_intervals, "cens_control_intervals_text", 6, control_group),
    label(right_cutpoints, control_group),
    edit(r::censoring_control_cutpoints, "cens_control_cutpoints_text", list_entry_length, control_group),
    label(probabilities, control_group),
    edit(r::censoring_control_survival, "cens_control_survival_text", list_entry_length, control_group),
    group_box(treatment_group),
    label(intervals_up_to_20, treatment_group),
    edit(r::censoring_treat_intervals, "cens_treat_intervals_text", 6, treatment_group),
    label(right_cutpoints, treatment_group),
    edit(r::censoring_treat_cutpoints, "cens_treat_cutpoints_text", list_entry_length, treatment_group),
    label(probabilities, treatment_group),
    edit(r::censoring_treat_survival, "cens_treat_survival_text", list_entry_length, treatment_group),
    default_button(r::censoring_ok, "OK"),
    cancel_button(),
    help_button(r::censoring_help_button, "Help", r::censoring_help),
};

// Titles of the two noncompliance boxes.
constexpr std::string_view dropin = "Specify the Drop-In Rates";
constexpr std::string_view dropout = "Specify the Drop-Out Rates";

// Both boxes repeat "Number of Intervals" as a label. The dropin_ and dropout_ entry text prefixes
// tell their keys apart. The point counts get length 6, and the times and rates get
// list_entry_length.
constexpr std::array noncompliance_controls{
    group_box(dropin),
    label("Number of Intervals", dropin),
    edit(r::noncompliance_dropin_points, "dropin_points_text", 6, dropin),
    label("Times of Drop-In", dropin),
    edit(r::noncompliance_dropin_times, "dropin_times_text", list_entry_length, dropin),
    label("Drop-In Rates", dropin),
    edit(r::noncompliance_dropin_rates, "dropin_rates_text", list_entry_length, dropin),
    group_box(dropout),
    label("Number of Intervals", dropout),
    edit(r::noncompliance_dropout_points, "dropout_points_text", 6, dropout),
    label("Times of Drop-out", dropout),
    edit(r::noncompliance_dropout_times, "dropout_times_text", list_entry_length, dropout),
    label("Drop-Out Rates", dropout),
    edit(r::noncompliance_dropout_rates, "dropout_rates_text", list_entry_length, dropout),
    default_button(r::noncompliance_ok, "OK"),
    cancel_button(),
    help_button(r::noncompliance_help_button, "Help", r::noncompliance_help),
};

// Titles of the four boxes of the design options template.
constexpr std::string_view events = "Analyses at numbers of events";
constexpr std::string_view allocation = "Allocation";
constexpr std::string_view accrual = "Accrual in pieces";
constexpr std::string_view scale = "Information scale";

// Each label states what leaving its edit empty means. Every edit is list_entry_length long except
// the null variance edit, which is 60.
constexpr std::array options_controls{
    group_box(events),
    label("Events at each analysis, both groups together (empty: at the analysis times)", events),
    edit(r::options_analysis_events, "analysis_events_text", list_entry_length, events),
    label("Latest time of each analysis in years, whichever comes first (may be empty)", events),
    edit(r::options_latest_times, "latest_analysis_times_text", list_entry_length, events),
    group_box(allocation),
    label("Allocation ratio treatment:control, e.g. 2:1 (empty: 1:1)", allocation),
    edit(r::options_allocation_ratio, "allocation_ratio_text", list_entry_length, allocation),
    group_box(accrual),
    label("Length of each accrual piece in years (empty: one accrual period and rate)", accrual),
    edit(r::options_accrual_lengths, "accrual_lengths_text", list_entry_length, accrual),
    label("Accrual rate of each piece, subjects a year", accrual),
    edit(r::options_accrual_rates, "accrual_rates_text", list_entry_length, accrual),
    group_box(scale),
    label("Null variance (empty: from the curves as simulated, or: average density)", scale),
    edit(r::options_null_variance, "null_variance_text", 60, scale),
    default_button(r::options_ok, "OK"),
    cancel_button(),
    help_button(r::options_help_button, "Help", r::design_options_help),
};

// Each entry pairs a dialog resource id with its title and its controls. The titles are kept
// verbatim, doubled and trailing blanks included. There are eleven templates, in the order of the
// arrays above.
constexpr std::array input_templates{
    DialogTemplate{r::interim_dialog, "Interim analysis data", interim_controls},
    DialogTemplate{r::statistics_dialog, "Specification of Group Sequantial  Test Statistics", statistics_controls},
    DialogTemplate{r::method_dialog, "Statistical Methods", method_controls},
    DialogTemplate{r::error_spending_dialog, "Input the piecewise type I error for Slud and Wei method ",
                   error_spending_controls},
    DialogTemplate{r::use_function_dialog,
                   "Choice of the Use Functions For Lan and Demets Generating Boundaries Method  ",
                   use_function_controls},
    DialogTemplate{r::haybittle_dialog, "Input b For Haybittle Generating Boundaries", haybittle_controls},
    DialogTemplate{r::user_boundary_dialog, "User Specify Boundaries", user_boundary_controls},
    DialogTemplate{r::survival_dialog, "Specification of Baseline and Alternative Distribution", survival_controls},
    DialogTemplate{r::censoring_dialog, "Specification of Censoring Distributions", censoring_controls},
    DialogTemplate{r::noncompliance_dialog, "Specification of Noncompliance Rates", noncompliance_controls},
    DialogTemplate{r::design_options_dialog, "Design Options", options_controls},
};

} // namespace

// The span views a namespace-scope constant array, so it stays valid for the whole run of the
// program.
std::span<const DialogTemplate> input_dialog_templates() { return input_templates; }

} // namespace trialsim
