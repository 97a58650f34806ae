#pragma once
// Every entry text of the design by category and name, so that tools that
// read or write designs as text (the design file, the batch tool) walk one
// table instead of naming each field again.

#include <span>
#include <string_view>

namespace trialsim {

struct TrialDesign;

enum class DesignCategory {
    interim_analysis,
    test_statistics,
    stop_boundaries,
    survival_functions,
    censoring_functions,
    noncompliance_rates,
};

inline constexpr int design_category_count = 6;

/// The category's name as the design file spells its section.
std::string_view category_name(DesignCategory category);

struct EntryTextField {
    DesignCategory category;
    std::string_view name;  // the entry text's name without "_text"
    std::string_view (*read)(const TrialDesign& design);
    void (*write)(TrialDesign& design, std::string_view text);
};

/// All entry texts, category by category in dialog order.
std::span<const EntryTextField> entry_text_fields();

/// The field of `category` called `name`, or nullptr.
const EntryTextField* find_entry_text_field(DesignCategory category, std::string_view name);

/// A radio choice of a dialog, an integer from 1 to `largest`.
struct ChoiceField {
    DesignCategory category;
    std::string_view name;
    int largest;
    int TrialDesign::*choice;
};

/// All radio choices, category by category in dialog order.
std::span<const ChoiceField> choice_fields();

} // namespace trialsim
