#pragma once
// Every key of a design, once: its category (the design file's section and
// the dialog that confirms it), its name (the design file's key and the entry
// text's name without "_text"), its entry text, and what OK does with its
// value (key_rules.h). The radio choices are keys of their own with the names
// of their values. Design files, the dialogs, sweeps and the results files'
// design block walk these tables instead of naming each key again.

#include <cstddef>
#include <span>
#include <string_view>

#include "design/key_rules.h"

namespace trialsim {

struct TrialDesign;

enum class DesignCategory {
    interim_analysis,
    test_statistics,
    stop_boundaries,
    survival_functions,
    censoring_functions,
    noncompliance_rates,
    design_options, // optional: each key left empty keeps the design as it is without it
};

inline constexpr int design_category_count = 7;

/// The category's name as the design file spells its section.
std::string_view category_name(DesignCategory category);

/// The category's completeness flag.
int TrialDesign::*complete_flag(DesignCategory category);

/// A key that belongs to one value of a radio choice (`choice` nullptr: to every value).
struct ChoiceCondition {
    int TrialDesign::*choice = nullptr;
    int value = 0;

    bool holds(const TrialDesign& design) const;
};

enum class KeyKind { count, real, list, text };

struct DesignKey {
    DesignCategory category;
    std::string_view name;
    std::string_view (*read)(const TrialDesign& design);       // the entry text, without trailing blanks
    void (*write)(TrialDesign& design, std::string_view text); // cut to the entry text's length
    /// How many characters the entry text holds: OK refuses a longer entry.
    std::size_t width;
    KeyRule rule;
    /// The boundary method whose dialog reads the key (stop_boundaries only).
    ChoiceCondition method{};
    /// The value of its dialog's own choice the key's edit belongs to: the
    /// edit opens empty unless that value is stored, and OK reads it only when
    /// that value is chosen.
    ChoiceCondition shown_for{};

    KeyKind kind() const { return static_cast<KeyKind>(rule.index()); }
};

/// All keys with entry texts, category by category in the order OK reads them.
std::span<const DesignKey> design_keys();

/// The key of `category` called `name`, or nullptr.
const DesignKey* find_design_key(DesignCategory category, std::string_view name);

/// The key of `category` called `name`, which the program has.
const DesignKey& design_key(DesignCategory category, std::string_view name);

struct ChoiceName {
    int value;
    std::string_view name;
};

/// A radio choice of a dialog, an integer from 1 to `largest`.
struct ChoiceKey {
    DesignCategory category;
    std::string_view name;
    int largest;
    int TrialDesign::*choice;
    std::span<const ChoiceName> names; // value by value, 1 to largest
    /// The boundary method whose dialog asks for the choice (stop_boundaries only).
    ChoiceCondition method{};

    std::string_view name_of(int value) const;
};

/// All radio choices, category by category in dialog order.
std::span<const ChoiceKey> choice_keys();

/// The choice of `category` called `name`, or nullptr.
const ChoiceKey* find_choice_key(DesignCategory category, std::string_view name);

/// The choice stored in `choice`, or nullptr.
const ChoiceKey* find_choice_key(int TrialDesign::*choice);

} // namespace trialsim
