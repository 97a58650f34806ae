#include "design/entry_acceptance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include "design/design_choices.h"
#include "design/entry_check.h"
#include "design/trial_design.h"

namespace trialsim {
namespace {

std::string_view view(const EntryBuffer& buffer) { return {buffer.data(), buffer.size()}; }

static_assert(entry_buffer_length == list_text_length, "the working buffer holds the widest entry text");

/// The text as OK's working buffer holds it: blank-padded (a text that fits
/// the key's width always fits the buffer).
EntryBuffer working_buffer(std::string_view text)
{
    EntryBuffer buffer;
    std::ranges::fill(buffer, ' ');
    std::copy_n(text.begin(), std::min(text.size(), buffer.size()), buffer.begin());
    return buffer;
}

Acceptance refuse(const DesignKey& key, std::string_view reason = {})
{
    return EntryRefusal{EntryProblem::not_valid, &key, std::string(reason)};
}

/// The reason `check` (if any) gives for refusing the key's value.
template <typename Check, typename... Value> Refusal refusal_of(Check check, const Value&... value)
{
    return check != nullptr ? check(value...) : Refusal{};
}

/// Runs the entry check: a refusal, or nothing with `parse_text` written.
Acceptance entry_check(const DesignKey& key, const EntryBuffer& typed, EntryMode mode, int expected_count,
                       EntryBuffer& parse_text)
{
    switch (check_entry_text(view(typed), mode, expected_count, parse_text)) {
    case EntryStatus::accepted: return std::nullopt;
    case EntryStatus::illegal: return refuse(key);
    case EntryStatus::incomplete: return EntryRefusal{EntryProblem::not_complete, &key, {}};
    }
    return refuse(key);
}

Acceptance accept(const DesignKey& key, const CountRule& rule, const EntryBuffer& typed, TrialDesign& design)
{
    EntryBuffer parse_text;
    if (auto refused = entry_check(key, typed, EntryMode::integer, 0, parse_text)) return refused;
    const IntegerEntry entry = read_integer_entry(view(parse_text));
    if (entry.reading == IntegerReading::malformed) return refuse(key);
    // Only the first number is read ("7 8" as 7; ",5" keeps the stored value):
    // a number after it would be dropped unread, so it is refused.
    if (values_in(view(parse_text)) > (entry.reading == IntegerReading::value ? 1 : 0))
        return refuse(key, "give one whole number");
    int value = entry.reading == IntegerReading::value ? entry.value : design.*rule.value;
    if (rule.normalise != nullptr) value = rule.normalise(value);
    // The arrays that this count sizes hold `capacity` values: a larger count
    // is refused before anything of it is stored.
    if (rule.capacity > 0 && value > rule.capacity)
        return refuse(key, "at most " + std::to_string(rule.capacity) + " allowed");
    if (const Refusal reason = refusal_of(rule.check, value); !reason.empty()) return refuse(key, reason);
    design.*rule.value = value;
    return std::nullopt;
}

Acceptance accept(const DesignKey& key, const RealRule& rule, const EntryBuffer& typed, TrialDesign& design)
{
    EntryBuffer parse_text;
    if (auto refused = entry_check(key, typed, EntryMode::list, 1, parse_text)) return refused;
    float value = 0.0f;
    if (!read_list_entry(view(parse_text), std::span(&value, 1))) return refuse(key);
    if (rule.normalise != nullptr) value = rule.normalise(value);
    if (const Refusal reason = refusal_of(rule.check, value); !reason.empty()) return refuse(key, reason);
    if (const Refusal reason = refusal_of(rule.check_with_design, value, design); !reason.empty())
        return refuse(key, reason);
    design.*rule.value = value;
    return std::nullopt;
}

Acceptance accept(const DesignKey& key, const ListRule& rule, const EntryBuffer& typed, TrialDesign& design)
{
    const int count = design.*rule.count;
    EntryBuffer parse_text;
    if (auto refused = entry_check(key, typed, EntryMode::list, count, parse_text)) return refused;
    const std::span<float> array = rule.array(design);
    IntervalArray values{}; // the largest array of the design
    if (count < 1 || array.size() > values.size() || static_cast<std::size_t>(count) >= array.size())
        return refuse(key);
    // The rule and the check work on a copy, so that a refused list stores nothing.
    const std::span<float> working = std::span(values).first(array.size());
    std::ranges::copy(array, working.begin());
    if (!read_list_entry(view(parse_text), working.subspan(1, static_cast<std::size_t>(count)))) return refuse(key);
    if (rule.normalise != nullptr) rule.normalise(working, count);
    if (const Refusal reason = refusal_of(rule.check, std::span<const float>(working), count); !reason.empty())
        return refuse(key, reason);
    if (const Refusal reason = refusal_of(rule.check_with_design, std::span<const float>(working), count, design);
        !reason.empty())
        return refuse(key, reason);
    std::ranges::copy(working, array.begin());
    return std::nullopt;
}

Acceptance accept(const DesignKey& key, const TextRule& rule, const EntryBuffer& typed, TrialDesign& design)
{
    std::string_view text = view(typed);
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    if (const Refusal reason = rule.accept(text, design); !reason.empty()) return refuse(key, reason);
    return std::nullopt;
}

Acceptance accept_key_named(std::string_view name, DesignCategory category, EntrySource& source, TrialDesign& design)
{
    return accept_key(design_key(category, name), source, design);
}

/// Every key of `category` for which `reads` holds, in order, up to the first refused one.
template <typename Reads>
Acceptance accept_keys(DesignCategory category, Reads reads, EntrySource& source, TrialDesign& design)
{
    for (const DesignKey& key : design_keys())
        if (key.category == category && reads(key))
            if (auto refused = accept_key(key, source, design)) return refused;
    return std::nullopt;
}

/// Every key has been accepted: the category is complete.
Acceptance complete(DesignCategory category, TrialDesign& design)
{
    design.*complete_flag(category) = 1;
    return std::nullopt;
}

/// Turns the errors e(1..k) into running sums, in single precision. With one
/// analysis the whole type I error is spent at it, whatever was typed.
void accumulate_errors(TrialDesign& design)
{
    auto& sums = design.cumulative_error;
    const auto k = static_cast<std::size_t>(design.num_analyses);
    sums[0] = 0.0f;
    if (k == 1) {
        sums[1] = design.type1_error;
        return;
    }
    for (std::size_t i = 1; i <= k; ++i) sums[i] = sums[i] + sums[i - 1];
}

constexpr DesignCategory boundaries = DesignCategory::stop_boundaries;
constexpr DesignCategory survival = DesignCategory::survival_functions;

} // namespace

Acceptance accept_key(const DesignKey& key, EntrySource& source, TrialDesign& design)
{
    std::string_view text = source.text(key);
    text = text.substr(0, text.find_last_not_of(' ') + 1); // npos + 1 is 0: a blank text is empty
    // A longer entry would be read in part and stored cut: refused whole instead.
    if (text.size() > key.width)
        return refuse(key, "only the first " + std::to_string(key.width) + " characters are read; this entry has " +
                               std::to_string(text.size()));
    const EntryBuffer typed = working_buffer(text);
    if (auto refused = std::visit([&](const auto& rule) { return accept(key, rule, typed, design); }, key.rule))
        return refused;
    key.write(design, view(typed));
    return std::nullopt;
}

Acceptance accept_category(DesignCategory category, EntrySource& source, TrialDesign& design)
{
    if (category == DesignCategory::design_options) {
        // All or nothing: the options are read into a copy, which replaces the
        // design only when every option was accepted.
        auto confirmed = std::make_unique<TrialDesign>(design);
        if (auto refused = accept_keys(
                category, [](const DesignKey&) { return true; }, source, *confirmed))
            return refused;
        design = *confirmed;
        return complete(category, design);
    }
    design.*complete_flag(category) = 0;
    if (auto refused = accept_keys(
            category, [](const DesignKey&) { return true; }, source, design))
        return refused;
    return complete(category, design);
}

Acceptance accept_boundary_method(int method, TrialDesign& design)
{
    design.boundary_complete = 0;
    design.boundary_method_choice = method;
    design.boundary_method = method;
    if (method_needs_analyses(method) && design.interim_complete == 0)
        return EntryRefusal{EntryProblem::analyses_first, nullptr, {}};
    return std::nullopt;
}

Acceptance accept_error_spending(EntrySource& source, TrialDesign& design)
{
    design.boundary_complete = 0;
    const DesignKey& errors = design_key(boundaries, "error_spending");
    if (auto refused = accept_key(errors, source, design)) return refused;
    accumulate_errors(design);
    const float total = design.cumulative_error[static_cast<std::size_t>(design.num_analyses)];
    if (std::fabs(total - design.type1_error) > 1.0e-6f) return refuse(errors);
    return complete(boundaries, design);
}

Acceptance accept_use_function(int use_function, EntrySource& source, TrialDesign& design)
{
    // The use function is stored before b is looked at, and b only for Siegmund's.
    design.boundary_complete = 0;
    design.use_function_choice = use_function;
    design.use_function = use_function;
    if (use_function == use_siegmund)
        if (auto refused = accept_key_named("siegmund_b", boundaries, source, design)) return refused;
    return complete(boundaries, design);
}

Acceptance accept_haybittle_b(EntrySource& source, TrialDesign& design)
{
    design.boundary_complete = 0;
    if (auto refused = accept_key_named("haybittle_b", boundaries, source, design)) return refused;
    return complete(boundaries, design);
}

Acceptance accept_user_boundaries(int futility, EntrySource& source, TrialDesign& design)
{
    design.boundary_complete = 0;
    if (auto refused = accept_key_named("upper_boundary", boundaries, source, design)) return refused;
    // The futility answer, its flag and the switch to a one-sided test are
    // stored before the futility values are looked at. num_sides_text keeps
    // what was typed, so the next confirmation of the interim analysis reads
    // it again.
    design.futility_choice = futility;
    design.futility_flag = static_cast<float>(futility);
    if (futility == futility_yes) {
        if (design.num_sides == 2) design.num_sides = 1;
        if (auto refused = accept_key_named("futility_boundary", boundaries, source, design)) return refused;
    }
    return complete(boundaries, design);
}

Acceptance accept_survival_functions(int alternative_way, EntrySource& source, TrialDesign& design)
{
    // The way the alternative is given is stored only once both curves'
    // counts and cutpoints are accepted; only that way's key is read.
    design.survival_complete = 0;
    const auto curves = [](const DesignKey& key) { return key.shown_for.choice == nullptr; };
    if (auto refused = accept_keys(survival, curves, source, design)) return refused;
    design.alt_method_choice = alternative_way;
    design.alt_method = static_cast<float>(alternative_way);
    const auto chosen_way = [&design](const DesignKey& key) {
        return key.shown_for.choice != nullptr && key.shown_for.holds(design);
    };
    if (auto refused = accept_keys(survival, chosen_way, source, design)) return refused;
    return complete(survival, design);
}

} // namespace trialsim
