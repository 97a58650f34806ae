/*
 * Copies or compares one category's raw inputs by walking the choice and design key tables, so a
 * key added to those tables is covered here without any change.
 */
#include "design/category_inputs.h"

#include "design/trial_design.h"

namespace trialsim {

void copy_category_inputs(const TrialDesign& from, DesignCategory category, TrialDesign& to)
{
    for (const ChoiceKey& field : choice_keys())
        if (field.category == category) to.*field.choice = from.*field.choice;
    for (const DesignKey& field : design_keys())
        if (field.category == category) field.write(to, field.read(from));
}

bool same_category_inputs(const TrialDesign& a, const TrialDesign& b, DesignCategory category)
{
    for (const ChoiceKey& field : choice_keys())
        if (field.category == category && a.*field.choice != b.*field.choice) return false;
    for (const DesignKey& field : design_keys())
        if (field.category == category && field.read(a) != field.read(b)) return false;
    return true;
}

} // namespace trialsim
