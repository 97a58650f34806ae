#pragma once
// What OK does with one key's value once its text has been read: where the
// value goes, how many values it holds, the rule that normalises it and the
// check that may refuse it. entry_acceptance.h applies these; design_keys.cpp
// gives each key its rule.

#include <span>
#include <string_view>
#include <variant>

#include "design/trial_design.h"

namespace trialsim {

/// The check a key's value passes after its rule: the reason for refusing it
/// ("survival must not increase"), or an empty view to accept it.
using Refusal = std::string_view;

/// One whole number, read in integer mode. A first value left empty keeps the
/// stored value; the rule is applied either way. A value above `capacity`
/// after the rule, or one that `check` refuses, is refused as not valid.
struct CountRule {
    int TrialDesign::*value = nullptr;
    int (*normalise)(int value) = nullptr;
    int capacity = 0; // 0: no limit
    Refusal (*check)(int value) = nullptr;
};

/// One real number, read in list mode as a list of one value.
struct RealRule {
    float TrialDesign::*value = nullptr;
    float (*normalise)(float value) = nullptr;
    Refusal (*check)(float value) = nullptr;
    /// A check against the keys stored before this one (the accrual rate
    /// with the period: together they give the sample size).
    Refusal (*check_with_design)(float value, const TrialDesign& design) = nullptr;
};

/// `design.*count` reals read in list mode into elements 1..count of an
/// array. The rule and the check see the whole array (element 0 is the
/// anchor where the array has one) and the count; a refused list leaves the
/// design's array as it was.
struct ListRule {
    std::span<float> (*array)(TrialDesign& design) = nullptr;
    int TrialDesign::*count = nullptr;
    void (*normalise)(std::span<float> array, int count) = nullptr;
    Refusal (*check)(std::span<const float> array, int count) = nullptr;
    /// A check against the keys stored before this one.
    Refusal (*check_with_design)(std::span<const float> array, int count, const TrialDesign& design) = nullptr;
};

/// A design option's text, read by its own reader, which stores the option's
/// values or refuses the text and stores nothing. An empty text leaves the
/// option unused.
struct TextRule {
    Refusal (*accept)(std::string_view text, TrialDesign& design) = nullptr;
};

using KeyRule = std::variant<CountRule, RealRule, ListRule, TextRule>;

/// The whole array `Array` of TrialDesign, element 0 included.
template <auto Array> std::span<float> array_of(TrialDesign& design) { return design.*Array; }

} // namespace trialsim
