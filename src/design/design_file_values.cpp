#include "design/design_file_values.h"

#include "design/trial_design.h"

namespace trialsim {

namespace {

// A design that uses no option is written as it was before there were any.
bool unused_option(const DesignKey& field, const TrialDesign& design)
{
    return field.category == DesignCategory::design_options && field.read(design).empty();
}

} // namespace

std::vector<DesignFileValue> design_file_values(const TrialDesign& design)
{
    std::vector<DesignFileValue> values;
    for (int c = 0; c < design_category_count; ++c) {
        const auto category = static_cast<DesignCategory>(c);
        for (const ChoiceKey& field : choice_keys())
            if (field.category == category) values.push_back({category, field.name, design.*field.choice});
        for (const DesignKey& field : design_keys())
            if (field.category == category && !unused_option(field, design))
                values.push_back({category, field.name, field.read(design)});
    }
    return values;
}

} // namespace trialsim
