#pragma once
// A category's inputs as the user typed and chose them: its entry texts and
// radio choices, without the numbers parsed from them.

#include "design/design_keys.h"

namespace trialsim {

struct TrialDesign;

/// Copies the entry texts and radio choices of `category` from `from` into `to`.
void copy_category_inputs(const TrialDesign& from, DesignCategory category, TrialDesign& to);

/// Whether `a` and `b` have the same entry texts and radio choices in `category`.
bool same_category_inputs(const TrialDesign& a, const TrialDesign& b, DesignCategory category);

} // namespace trialsim
