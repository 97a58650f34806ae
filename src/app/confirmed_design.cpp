/*
 * Keeps a per-category copy of the design's texts and choices as last confirmed, and moves them
 * between that copy and the live design. Noting a confirmation copies into it; design_as_run and
 * take_confirmed_inputs copy out of it; dialogs_differ compares the two. Only categories whose
 * completeness flag is set take part in design_as_run and dialogs_differ.
 */
#include "app/confirmed_design.h"

#include "design/category_inputs.h"

namespace trialsim {

namespace {

template <typename Visit> void for_each_complete_category(const TrialDesign& design, Visit visit)
{
    for (int c = 0; c < design_category_count; ++c)
        if (const auto category = static_cast<DesignCategory>(c); design.*complete_flag(category) != 0) visit(category);
}

} // namespace

void note_confirmation(ConfirmedDesign& confirmed, const TrialDesign& design, DesignCategory category)
{
    copy_category_inputs(design, category, confirmed.inputs);
    // The seed is taken only with the interim analysis category.
    if (category == DesignCategory::interim_analysis) confirmed.seed = design.seed;
}

void note_confirmation(ConfirmedDesign& confirmed, const TrialDesign& design)
{
    for (int c = 0; c < design_category_count; ++c)
        copy_category_inputs(design, static_cast<DesignCategory>(c), confirmed.inputs);
    confirmed.seed = design.seed;
}

TrialDesign design_as_run(const ConfirmedDesign& confirmed, const TrialDesign& design)
{
    TrialDesign run = design;
    // Incomplete categories keep the live design's texts, since nothing of theirs was confirmed.
    for_each_complete_category(design, [&](DesignCategory c) { copy_category_inputs(confirmed.inputs, c, run); });
    return run;
}

bool dialogs_differ(const ConfirmedDesign& confirmed, const TrialDesign& design)
{
    bool differ = false;
    for_each_complete_category(
        design, [&](DesignCategory c) { differ = differ || !same_category_inputs(confirmed.inputs, design, c); });
    return differ;
}

void take_confirmed_inputs(const ConfirmedDesign& confirmed, TrialDesign& design)
{
    // Unlike design_as_run, every category is copied whatever its completeness flag.
    for (int c = 0; c < design_category_count; ++c)
        copy_category_inputs(confirmed.inputs, static_cast<DesignCategory>(c), design);
}

} // namespace trialsim
