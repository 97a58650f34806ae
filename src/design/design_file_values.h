#pragma once
// The design as a design file holds it: section by section, the radio
// choices as integers and then the entry texts as typed.

#include <string_view>
#include <variant>
#include <vector>

#include "design/design_keys.h"

namespace trialsim {

struct TrialDesign;

struct DesignFileValue {
    DesignCategory category;
    std::string_view key;
    std::variant<int, std::string_view> value; // a choice, or an entry text (pointing into the design)
};

/// Every choice and entry text of `design`, in the order a design file lists
/// them; a design option left empty is left out.
std::vector<DesignFileValue> design_file_values(const TrialDesign& design);

} // namespace trialsim
