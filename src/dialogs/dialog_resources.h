/*
 * Gives each dialog template and each control the code addresses a named number, so the template
 * tables and the dialog code agree on them. Template numbers are matched across every template by
 * find_dialog_template, so each must differ from all others. Control numbers are read and written
 * through the open dialog's handle.
 */
#pragma once
// Numbers of the dialog templates and of the controls the program addresses.
// They are the program's resource numbers: the templates in
// input_dialog_templates.cpp and help_dialog_templates.cpp and the dialog code
// both use these names.

namespace trialsim::resource {

// Templates.
inline constexpr int introduction_dialog = 110;
// Input dialog templates. The interim, statistics, noncompliance and censoring numbers are the
// template ids of the category dialogs in category_dialogs.cpp.
inline constexpr int interim_dialog = 252;
inline constexpr int method_dialog = 255;
inline constexpr int statistics_dialog = 258;
inline constexpr int noncompliance_dialog = 259;
inline constexpr int censoring_dialog = 260;
inline constexpr int error_spending_dialog = 261;
inline constexpr int use_function_dialog = 264;
inline constexpr int haybittle_dialog = 269;
inline constexpr int user_boundary_dialog = 270;
inline constexpr int survival_dialog = 272;
// Help page templates, each built in help_dialog_templates.cpp. An input dialog names its own page
// as help_template, for example interim_dialog uses interim_help.
inline constexpr int interim_help = 278;
inline constexpr int statistics_help = 279;
inline constexpr int boundary_help = 280;
inline constexpr int survival_help = 281;
inline constexpr int censoring_help = 282;
inline constexpr int noncompliance_help = 283;
// The design options dialog and its help page are opened through edit_design_options.
inline constexpr int design_options_dialog = 290;
inline constexpr int design_options_help = 291;

// Interim analysis dialog.
inline constexpr int interim_num_analyses = 1034;
// The order of the interim controls here does not follow their values. Only the values are used,
// so the order of these lines has no effect.
inline constexpr int interim_analysis_times = 1037;
inline constexpr int interim_accrual_period = 1063;
inline constexpr int interim_accrual_rate = 1065;
inline constexpr int interim_type1_error = 1073;
inline constexpr int interim_num_sides = 1075;
inline constexpr int interim_seed = 1071;
inline constexpr int interim_num_simulations = 1069;
// These are the ok_id and help_id of interim_dialog in category_dialogs.cpp.
inline constexpr int interim_ok = 1033;
inline constexpr int interim_help_button = 1038;

// Test statistics dialog.
inline constexpr int statistics_count = 1;
// statistics_count above shares the value 1 with help_ok. They live in different templates, and
// controls are addressed through the handle of the dialog that is open.
inline constexpr int statistics_rho = 1181;
inline constexpr int statistics_tau = 1176;
inline constexpr int statistics_variance_min = 1177;
inline constexpr int statistics_variance_max = 1178;
inline constexpr int statistics_ok = 1082;
inline constexpr int statistics_help_button = 1080;

// Boundary method dialog.
inline constexpr int method_prompt = 1055;
// The four method radio buttons. The boundary help page presents them as methods 1 to 4, in this
// order.
inline constexpr int method_slud_wei = 1047;
inline constexpr int method_lan_demets = 1048;
inline constexpr int method_haybittle = 1049;
inline constexpr int method_user = 1050;
inline constexpr int method_next = 1046;
inline constexpr int method_help_button = 3;

// Slud and Wei sub-dialog.
inline constexpr int error_spending_errors = 1104;
inline constexpr int error_spending_ok = 1105;
inline constexpr int error_spending_help_button = 1102;

// Use function sub-dialog.
inline constexpr int use_function_obrien_fleming = 1106;
// With use_function_obrien_fleming these are the four use functions, numbered 1 to 4 on the
// boundary help page. use_function_b is the common boundary value that the page asks for with
// Siegmund's function.
inline constexpr int use_function_pocock = 1108;
inline constexpr int use_function_linear = 1110;
inline constexpr int use_function_siegmund = 1112;
inline constexpr int use_function_b = 1115;
inline constexpr int use_function_ok = 1117;
inline constexpr int use_function_help_button = 1114;

// Haybittle sub-dialog.
inline constexpr int haybittle_b = 1120;
inline constexpr int haybittle_ok = 1121;
inline constexpr int haybittle_help_button = 1122;

// User boundary sub-dialog.
inline constexpr int user_upper_boundary = 1123;
inline constexpr int user_futility_no = 1124;
inline constexpr int user_futility_yes = 1125;
inline constexpr int user_futility_boundary = 1126;
inline constexpr int user_ok = 1130;
inline constexpr int user_help_button = 1127;

// Survival functions dialog.
inline constexpr int survival_baseline_intervals = 1132;
inline constexpr int survival_baseline_cutpoints = 1134;
inline constexpr int survival_baseline_survival = 1136;
inline constexpr int survival_alt_intervals = 1137;
inline constexpr int survival_alt_cutpoints = 1138;
// The two ways the survival help page offers for the alternative curve: survival probabilities at
// the cutpoints, or one hazard ratio per interval.
inline constexpr int survival_by_probabilities = 1139;
inline constexpr int survival_by_hazard_ratios = 1140;
inline constexpr int survival_alt_survival = 1141;
inline constexpr int survival_hazard_ratios = 1142;
inline constexpr int survival_ok = 1173;
inline constexpr int survival_help_button = 1170;

// Censoring distributions dialog.
inline constexpr int censoring_control_intervals = 1165;
// Control group controls come first and treatment controls second, matching the order of the
// curves in edit_censoring_functions. The values themselves do not ascend.
inline constexpr int censoring_control_cutpoints = 1158;
inline constexpr int censoring_control_survival = 1162;
inline constexpr int censoring_treat_intervals = 1149;
inline constexpr int censoring_treat_cutpoints = 1161;
inline constexpr int censoring_treat_survival = 1159;
inline constexpr int censoring_ok = 1169;
inline constexpr int censoring_help_button = 1163;

// Noncompliance rates dialog.
inline constexpr int noncompliance_dropin_points = 1089;
// Drop-in and drop-out each take a count of time points, the times, and the rates at those times.
inline constexpr int noncompliance_dropin_times = 1091;
inline constexpr int noncompliance_dropin_rates = 1093;
inline constexpr int noncompliance_dropout_points = 1096;
inline constexpr int noncompliance_dropout_times = 1098;
inline constexpr int noncompliance_dropout_rates = 1100;
inline constexpr int noncompliance_ok = 1086;
inline constexpr int noncompliance_help_button = 1084;

// Design options dialog (opened from the Design menu).
inline constexpr int options_analysis_events = 1201;
inline constexpr int options_latest_times = 1202;
inline constexpr int options_allocation_ratio = 1203;
inline constexpr int options_accrual_lengths = 1204;
inline constexpr int options_accrual_rates = 1205;
inline constexpr int options_ok = 1206;
inline constexpr int options_help_button = 1207;
// Listed after OK and Help but part of the same dialog. The design options help page describes its
// Null variance box.
inline constexpr int options_null_variance = 1208;

// Help and introduction dialogs: one "OK" button each.
inline constexpr int help_ok = 1;
// introduction_controls uses this id instead of help_ok for its single button.
inline constexpr int introduction_ok = 2;

} // namespace trialsim::resource
