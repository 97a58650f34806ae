/*
 * Declares the tables that tie each named design input to its TrialDesign member. Each entry key
 * pairs an entry text with read and write accessors, a buffer length, a parsing rule, and
 * conditions on radio choices. choices does the same for radio groups, adding their value names.
 * Other code walks the tables through design_keys and choice_keys, so table order is the order of
 * reading and listing. Lookups by name scan linearly; design_key aborts on a miss where the find
 * functions return null. complete_flag maps each category to its completeness member.
 */
#include "design/design_keys.h"

#include <array>
#include <cstdlib>
#include <type_traits>
#include <utility>

#include "design/accrual_pieces.h"
#include "design/allocation_ratio.h"
#include "design/design_choices.h"
#include "design/event_analyses.h"
#include "design/field_checks.h"
#include "design/field_rules.h"
#include "design/null_variance_scale.h"
#include "design/trial_design.h"

namespace trialsim {

namespace {

using D = TrialDesign;
using C = DesignCategory;

/// A key whose entry text is the member `Text`.
template <auto Text> constexpr DesignKey key(C category, std::string_view name, KeyRule rule,
                                             ChoiceCondition method = {}, ChoiceCondition shown_for = {})
{
    // The reader returns the member's current text and the writer assigns new text. Both lambdas
    // get the member from the template argument, so they need no captured state. The length is the
    // static length of the member's own type, so each key's limit follows its field's declaration.
    // An empty method or shown_for condition has a null member, which ChoiceCondition::holds
    // treats as always met.
    return {category,
            name,
            [](const TrialDesign& d) { return (d.*Text).text(); },
            [](TrialDesign& d, std::string_view text) { (d.*Text).assign(text); },
            std::remove_reference_t<decltype(std::declval<D&>().*Text)>::length,
            rule,
            method,
            shown_for};
}

// Met while boundary_method_choice equals method, for example haybittle_b only under method 3 and
// the user boundaries only under method 4.
constexpr ChoiceCondition boundary_method(int method) { return {&D::boundary_method_choice, method}; }

/// Lists of the test statistics: one value per statistic, stored as entered
/// (a variance of 0 asks the run to compute it).
constexpr ListRule statistic_list(std::span<float> (*array)(TrialDesign&),
                                  Refusal (*check)(std::span<const float>, int) = nullptr)
{
    // Every statistic list is counted by num_statistics and leaves its third member null;
    // variance_min and variance_max also pass no check.
    return {array, &D::num_statistics, nullptr, check};
}

// In the order each dialog's OK reads them.
const std::array keys{
    key<&D::num_analyses_text>(C::interim_analysis, "num_analyses",
                               CountRule{&D::num_analyses, at_least_one, max_analyses}),
    key<&D::analysis_times_text>(
        C::interim_analysis, "analysis_times",
        ListRule{array_of<&D::analysis_times>, &D::num_analyses, last_time_at_least_zero, analysis_times_check}),
    key<&D::accrual_period_text>(C::interim_analysis, "accrual_period", RealRule{&D::accrual_period, positive_or_ten}),
    key<&D::accrual_rate_text>(C::interim_analysis, "accrual_rate",
                               RealRule{&D::accrual_rate, positive_or_ten, nullptr, sample_size_check}),
    key<&D::type1_error_text>(C::interim_analysis, "type1_error",
                              RealRule{&D::type1_error, type1_error_rule, type1_error_check}),
    key<&D::num_sides_text>(C::interim_analysis, "num_sides",
                            CountRule{&D::num_sides, two_sides_unless_given, 0, num_sides_check}),
    key<&D::seed_text>(C::interim_analysis, "seed", CountRule{&D::seed, built_in_seed_for_zero, 0, seed_check}),
    key<&D::num_simulations_text>(C::interim_analysis, "num_simulations",
                                  CountRule{&D::num_simulations, thousand_unless_given}),

    key<&D::num_statistics_text>(C::test_statistics, "num_statistics",
                                 CountRule{&D::num_statistics, at_least_one, max_statistics}),
    key<&D::rho_text>(C::test_statistics, "rho", statistic_list(array_of<&D::rho>, rho_check)),
    key<&D::tau_text>(C::test_statistics, "tau", statistic_list(array_of<&D::tau>, tau_check)),
    key<&D::variance_min_text>(C::test_statistics, "variance_min", statistic_list(array_of<&D::variance_min>)),
    key<&D::variance_max_text>(C::test_statistics, "variance_max", statistic_list(array_of<&D::variance_max>)),

    // The errors e(1..k); OK turns them into running sums.
    key<&D::error_spending_text>(C::stop_boundaries, "error_spending",
                                 ListRule{array_of<&D::cumulative_error>, &D::num_analyses},
                                 boundary_method(method_error_spending)),
    // Stored as entered; the run raises a b that is too small.
    key<&D::siegmund_b_text>(C::stop_boundaries, "siegmund_b", RealRule{&D::boundary_b},
                             boundary_method(method_use_function), {&D::use_function_choice, use_siegmund}),
    key<&D::haybittle_b_text>(C::stop_boundaries, "haybittle_b", RealRule{&D::boundary_b, haybittle_b_rule},
                              boundary_method(method_haybittle)),
    key<&D::upper_boundary_text>(C::stop_boundaries, "upper_boundary",
                                 ListRule{array_of<&D::upper_boundary>, &D::num_analyses, upper_boundary_rule},
                                 boundary_method(method_user)),
    key<&D::futility_boundary_text>(C::stop_boundaries, "futility_boundary",
                                    ListRule{array_of<&D::futility_boundary>, &D::num_analyses},
                                    boundary_method(method_user), {&D::futility_choice, futility_yes}),

    key<&D::baseline_intervals_text>(C::survival_functions, "baseline_intervals",
                                     CountRule{&D::baseline_intervals, at_least_one, max_intervals}),
    key<&D::baseline_cutpoints_text>(C::survival_functions, "baseline_cutpoints",
                                     ListRule{array_of<&D::baseline_cutpoints>, &D::baseline_intervals,
                                              survival_curve_cutpoints, curve_cutpoints_check}),
    key<&D::baseline_survival_text>(
        C::survival_functions, "baseline_survival",
        ListRule{array_of<&D::baseline_survival>, &D::baseline_intervals, curve_survival, curve_survival_check}),
    key<&D::alt_intervals_text>(C::survival_functions, "alt_intervals",
                                CountRule{&D::alt_intervals, at_least_one, max_intervals}),
    key<&D::alt_cutpoints_text>(
        C::survival_functions, "alt_cutpoints",
        ListRule{array_of<&D::alt_cutpoints>, &D::alt_intervals, alt_cutpoints_rule, curve_cutpoints_check}),
    key<&D::alt_survival_text>(
        C::survival_functions, "alt_survival",
        ListRule{array_of<&D::alt_survival>, &D::alt_intervals, curve_survival, curve_survival_check}, {},
        {&D::alt_method_choice, alternative_by_probabilities}),
    key<&D::hazard_ratios_text>(C::survival_functions, "hazard_ratios",
                                ListRule{array_of<&D::hazard_ratios>, &D::alt_intervals, nullptr, hazard_ratios_check},
                                {}, {&D::alt_method_choice, alternative_by_hazard_ratios}),

    // A last cutpoint below 1.0E-6 spreads the cutpoints evenly over 20
    // years here; the survival curves use 10.
    key<&D::cens_control_intervals_text>(C::censoring_functions, "cens_control_intervals",
                                         CountRule{&D::cens_control_intervals, at_least_one, max_intervals}),
    key<&D::cens_control_cutpoints_text>(C::censoring_functions, "cens_control_cutpoints",
                                         ListRule{array_of<&D::cens_control_cutpoints>, &D::cens_control_intervals,
                                                  censoring_curve_cutpoints, curve_cutpoints_check}),
    key<&D::cens_control_survival_text>(C::censoring_functions, "cens_control_survival",
                                        ListRule{array_of<&D::cens_control_survival>, &D::cens_control_intervals,
                                                 curve_survival, curve_survival_check}),
    key<&D::cens_treat_intervals_text>(C::censoring_functions, "cens_treat_intervals",
                                       CountRule{&D::cens_treat_intervals, at_least_one, max_intervals}),
    key<&D::cens_treat_cutpoints_text>(C::censoring_functions, "cens_treat_cutpoints",
                                       ListRule{array_of<&D::cens_treat_cutpoints>, &D::cens_treat_intervals,
                                                censoring_curve_cutpoints, curve_cutpoints_check}),
    key<&D::cens_treat_survival_text>(
        C::censoring_functions, "cens_treat_survival",
        ListRule{array_of<&D::cens_treat_survival>, &D::cens_treat_intervals, curve_survival, curve_survival_check}),

    // Times and rates are stored as entered, no ordering rule applies; the
    // rates are probabilities.
    key<&D::dropin_points_text>(C::noncompliance_rates, "dropin_points",
                                CountRule{&D::dropin_points, at_least_one, max_intervals}),
    key<&D::dropin_times_text>(C::noncompliance_rates, "dropin_times",
                               ListRule{array_of<&D::dropin_times>, &D::dropin_points}),
    key<&D::dropin_rates_text>(C::noncompliance_rates, "dropin_rates",
                               ListRule{array_of<&D::dropin_rates>, &D::dropin_points, nullptr, crossover_rates_check}),
    key<&D::dropout_points_text>(C::noncompliance_rates, "dropout_points",
                                 CountRule{&D::dropout_points, at_least_one, max_intervals}),
    key<&D::dropout_times_text>(C::noncompliance_rates, "dropout_times",
                                ListRule{array_of<&D::dropout_times>, &D::dropout_points}),
    key<&D::dropout_rates_text>(
        C::noncompliance_rates, "dropout_rates",
        ListRule{array_of<&D::dropout_rates>, &D::dropout_points, nullptr, crossover_rates_check}),

    // Each option left empty is not used; the lengths come before the rates
    // so that the rates can be counted against them.
    key<&D::allocation_ratio_text>(C::design_options, "allocation_ratio", TextRule{accept_allocation_ratio}),
    key<&D::accrual_lengths_text>(C::design_options, "accrual_lengths", TextRule{accept_accrual_lengths}),
    key<&D::accrual_rates_text>(C::design_options, "accrual_rates", TextRule{accept_accrual_rates}),
    key<&D::analysis_events_text>(C::design_options, "analysis_events", TextRule{accept_analysis_events}),
    key<&D::latest_analysis_times_text>(C::design_options, "latest_analysis_times",
                                        TextRule{accept_latest_analysis_times}),
    key<&D::null_variance_text>(C::design_options, "null_variance", TextRule{accept_null_variance}),

};

// Value-to-name pairs searched by ChoiceKey::name_of; each of these four tables lists every value
// its enum declares.
constexpr std::array<ChoiceName, 4> method_names{{
    {method_error_spending, "Slud and Wei"},
    {method_use_function, "use function"},
    {method_haybittle, "Haybittle type"},
    {method_user, "your own boundaries"},
}};

constexpr std::array<ChoiceName, 4> use_function_names{{
    {use_obrien_fleming, "O'Brien-Fleming"},
    {use_pocock, "Pocock"},
    {use_linear, "linear"},
    {use_siegmund, "Siegmund"},
}};

constexpr std::array<ChoiceName, 2> futility_names{{{futility_no, "no"}, {futility_yes, "yes"}}};

constexpr std::array<ChoiceName, 2> alternative_names{{
    {alternative_by_probabilities, "survival probabilities"},
    {alternative_by_hazard_ratios, "hazard ratios"},
}};

// One key per radio group, with the number after the name equal to that group's count of names.
// use_function applies only under method 2 and futility only under method 4, while method and
// alt_method have no condition.
const std::array choices{
    ChoiceKey{C::stop_boundaries, "method", 4, &D::boundary_method_choice, method_names},
    ChoiceKey{C::stop_boundaries, "use_function", 4, &D::use_function_choice, use_function_names,
              boundary_method(method_use_function)},
    ChoiceKey{C::stop_boundaries, "futility", 2, &D::futility_choice, futility_names, boundary_method(method_user)},
    ChoiceKey{C::survival_functions, "alt_method", 2, &D::alt_method_choice, alternative_names},
};

} // namespace

// A value outside the enum falls out of the switch and gives an empty view.
std::string_view category_name(DesignCategory category)
{
    switch (category) {
    case DesignCategory::interim_analysis: return "interim_analysis";
    case DesignCategory::test_statistics: return "test_statistics";
    case DesignCategory::stop_boundaries: return "stop_boundaries";
    case DesignCategory::survival_functions: return "survival_functions";
    case DesignCategory::censoring_functions: return "censoring_functions";
    case DesignCategory::noncompliance_rates: return "noncompliance_rates";
    case DesignCategory::design_options: return "design_options";
    }
    return {};
}

// Callers test a flag as design.*complete_flag(category), as design_complete does. A value outside
// the enum falls back to interim_complete rather than null, so the result can always be
// dereferenced.
int TrialDesign::*complete_flag(DesignCategory category)
{
    switch (category) {
    case DesignCategory::interim_analysis: return &D::interim_complete;
    case DesignCategory::test_statistics: return &D::statistics_complete;
    case DesignCategory::stop_boundaries: return &D::boundary_complete;
    case DesignCategory::survival_functions: return &D::survival_complete;
    case DesignCategory::censoring_functions: return &D::censoring_complete;
    case DesignCategory::noncompliance_rates: return &D::noncompliance_complete;
    case DesignCategory::design_options: return &D::options_complete;
    }
    return &D::interim_complete;
}

// A null member always holds; otherwise the design's current choice must equal value exactly.
bool ChoiceCondition::holds(const TrialDesign& design) const { return choice == nullptr || design.*choice == value; }

// Views the static table, so the span stays valid for the whole run and keeps the table's order.
std::span<const DesignKey> design_keys() { return keys; }

// Matches category and name together and returns the first match, or null when none matches.
const DesignKey* find_design_key(DesignCategory category, std::string_view name)
{
    for (const DesignKey& key : keys)
        if (key.category == category && key.name == name) return &key;
    return nullptr;
}

// For names the program spells itself: a miss aborts instead of returning null, so callers use the
// reference unchecked.
const DesignKey& design_key(DesignCategory category, std::string_view name)
{
    const DesignKey* found = find_design_key(category, name);
    if (found == nullptr) std::abort(); // a name the program itself spells wrong
    return *found;
}

// A value with no entry, such as 0 or 5 for the method, gives an empty view.
std::string_view ChoiceKey::name_of(int value) const
{
    for (const ChoiceName& named : names)
        if (named.value == value) return named.name;
    return {};
}

std::span<const ChoiceKey> choice_keys() { return choices; }

// Same linear search as find_design_key, over the radio groups.
const ChoiceKey* find_choice_key(DesignCategory category, std::string_view name)
{
    for (const ChoiceKey& choice : choices)
        if (choice.category == category && choice.name == name) return &choice;
    return nullptr;
}

// Finds a group by its member pointer, for callers that hold the member rather than its category
// and name; null when no key uses it.
const ChoiceKey* find_choice_key(int TrialDesign::*choice)
{
    for (const ChoiceKey& key : choices)
        if (key.choice == choice) return &key;
    return nullptr;
}

} // namespace trialsim
