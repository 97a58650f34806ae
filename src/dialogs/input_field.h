#pragma once
// How an input field is bound to TrialDesign: the edit control it is read
// from, where its value goes, how many values it holds, the rule that
// normalises the value, and its entry text. The dialogs describe their fields
// in tables of these; field_processing.h reads, checks and stores them.

#include <span>
#include <string_view>
#include <variant>

#include "design/trial_design.h"

namespace trialsim
{

/// Reads and writes one entry text of TrialDesign, whatever its length.
struct TextField {
    std::string_view (*read)(const TrialDesign& design) = nullptr;        // without trailing blanks
    void (*write)(TrialDesign& design, std::string_view typed) = nullptr; // cut to the field's length
};

template <auto Text>
inline constexpr TextField text_field{
    [](const TrialDesign& design) { return (design.*Text).text(); },
    [](TrialDesign& design, std::string_view typed) { (design.*Text).assign(typed); },
};

/// The whole array `Array` of TrialDesign, element 0 included.
template <auto Array> std::span<float> array_of(TrialDesign& design)
{
    return design.*Array;
}

/// The check a field's value passes after its rule: the reason for refusing
/// it ("survival must not increase"), or an empty view to accept it.
using Refusal = std::string_view;

/// One whole number, read in integer mode. A first value left empty keeps the
/// stored value; the rule is applied either way. A value above `capacity`
/// after the rule, or one that `check` refuses, is refused as not valid.
struct IntegerField {
    int control_id = 0;
    int TrialDesign::*value = nullptr;
    TextField text;
    int (*normalise)(int value) = nullptr;
    int capacity = 0; // 0: no limit
    Refusal (*check)(int value) = nullptr;
};

/// One real number, read in list mode as a list of one value.
struct RealField {
    int control_id = 0;
    float TrialDesign::*value = nullptr;
    TextField text;
    float (*normalise)(float value) = nullptr;
    Refusal (*check)(float value) = nullptr;
    /// A check against the fields stored before this one (the accrual rate
    /// with the period: together they give the sample size).
    Refusal (*check_with_design)(float value, const TrialDesign& design) = nullptr;
};

/// `design.*count` reals read in list mode into elements 1..count of an
/// array. The rule and the check see the whole array (element 0 is the
/// anchor where the array has one) and the count; a refused list leaves the
/// design's array as it was.
struct ListField {
    int control_id = 0;
    std::span<float> (*array)(TrialDesign& design) = nullptr;
    int TrialDesign::*count = nullptr;
    TextField text;
    void (*normalise)(std::span<float> array, int count) = nullptr;
    Refusal (*check)(std::span<const float> array, int count) = nullptr;
};

using InputField = std::variant<IntegerField, RealField, ListField>;

} // namespace trialsim
