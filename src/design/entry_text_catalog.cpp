/*
 * Builds two constant tables over TrialDesign. The first has one row per entry text, holding its
 * category, its name and a reader and writer generated from the name's _text member. The second
 * has one row per radio choice, holding its range and member pointer. The header's functions hand
 * out spans over these tables or search them, so a tool visits each field in table order without
 * naming any member itself. Rows are grouped by category in the order written, and nothing here
 * changes a design except through a row's write.
 */
#include "design/entry_text_catalog.h"

#include <array>

#include "design/trial_design.h"

namespace trialsim {

namespace {

// One row per entry text; the lambdas are captureless, so the table is constant data.
#define TRIALSIM_ENTRY(category, name)                                                \
    EntryTextField                                                                    \
    {                                                                                 \
        DesignCategory::category, #name,                                              \
            [](const TrialDesign& d) { return d.name##_text.text(); },                \
            [](TrialDesign& d, std::string_view text) { d.name##_text.assign(text); } \
    }

// Deduced as an array of EntryTextField with one element per macro use; a new row needs a matching
// name_text member in TrialDesign, or its lambdas will not compile.
const std::array fields{
    TRIALSIM_ENTRY(interim_analysis, num_analyses),
    TRIALSIM_ENTRY(interim_analysis, analysis_times),
    TRIALSIM_ENTRY(interim_analysis, accrual_period),
    TRIALSIM_ENTRY(interim_analysis, accrual_rate),
    TRIALSIM_ENTRY(interim_analysis, type1_error),
    TRIALSIM_ENTRY(interim_analysis, num_sides),
    TRIALSIM_ENTRY(interim_analysis, seed),
    TRIALSIM_ENTRY(interim_analysis, num_simulations),
    TRIALSIM_ENTRY(test_statistics, num_statistics),
    TRIALSIM_ENTRY(test_statistics, rho),
    TRIALSIM_ENTRY(test_statistics, tau),
    TRIALSIM_ENTRY(test_statistics, variance_min),
    TRIALSIM_ENTRY(test_statistics, variance_max),
    TRIALSIM_ENTRY(stop_boundaries, error_spending),
    TRIALSIM_ENTRY(stop_boundaries, siegmund_b),
    TRIALSIM_ENTRY(stop_boundaries, haybittle_b),
    TRIALSIM_ENTRY(stop_boundaries, upper_boundary),
    TRIALSIM_ENTRY(stop_boundaries, futility_boundary),
    TRIALSIM_ENTRY(survival_functions, baseline_intervals),
    TRIALSIM_ENTRY(survival_functions, baseline_cutpoints),
    TRIALSIM_ENTRY(survival_functions, baseline_survival),
    TRIALSIM_ENTRY(survival_functions, alt_intervals),
    TRIALSIM_ENTRY(survival_functions, alt_cutpoints),
    TRIALSIM_ENTRY(survival_functions, alt_survival),
    TRIALSIM_ENTRY(survival_functions, hazard_ratios),
    TRIALSIM_ENTRY(censoring_functions, cens_control_intervals),
    TRIALSIM_ENTRY(censoring_functions, cens_control_cutpoints),
    TRIALSIM_ENTRY(censoring_functions, cens_control_survival),
    TRIALSIM_ENTRY(censoring_functions, cens_treat_intervals),
    TRIALSIM_ENTRY(censoring_functions, cens_treat_cutpoints),
    TRIALSIM_ENTRY(censoring_functions, cens_treat_survival),
    TRIALSIM_ENTRY(noncompliance_rates, dropin_points),
    TRIALSIM_ENTRY(noncompliance_rates, dropin_times),
    TRIALSIM_ENTRY(noncompliance_rates, dropin_rates),
    TRIALSIM_ENTRY(noncompliance_rates, dropout_points),
    TRIALSIM_ENTRY(noncompliance_rates, dropout_times),
    TRIALSIM_ENTRY(noncompliance_rates, dropout_rates),
};

#undef TRIALSIM_ENTRY

// A choice runs from 1 to its largest value; the member pointer lets a caller read or set the
// integer as design.*field.choice.
const std::array choices{
    ChoiceField{DesignCategory::stop_boundaries, "method", 4, &TrialDesign::boundary_method_choice},
    ChoiceField{DesignCategory::stop_boundaries, "use_function", 4, &TrialDesign::use_function_choice},
    ChoiceField{DesignCategory::stop_boundaries, "futility", 2, &TrialDesign::futility_choice},
    ChoiceField{DesignCategory::survival_functions, "alt_method", 2, &TrialDesign::alt_method_choice},
};

} // namespace

std::string_view category_name(DesignCategory category)
{
    // Each enumerator returns its own spelling.
    switch (category) {
    case DesignCategory::interim_analysis: return "interim_analysis";
    case DesignCategory::test_statistics: return "test_statistics";
    case DesignCategory::stop_boundaries: return "stop_boundaries";
    case DesignCategory::survival_functions: return "survival_functions";
    case DesignCategory::censoring_functions: return "censoring_functions";
    case DesignCategory::noncompliance_rates: return "noncompliance_rates";
    }
    // Reached only for a value outside the enumerators, as from a cast; the empty view then names
    // no section.
    return {};
}

// The span views the static table, so it stays valid for the whole run.
std::span<const EntryTextField> entry_text_fields() { return fields; }

const EntryTextField* find_entry_text_field(DesignCategory category, std::string_view name)
{
    // A linear scan in table order; every name in the table is distinct, so the first match is the
    // only one, and a known name under another category gives nullptr.
    for (const EntryTextField& field : fields)
        if (field.category == category && field.name == name) return &field;
    return nullptr;
}

std::span<const ChoiceField> choice_fields() { return choices; }

} // namespace trialsim
