/*
 * Turns --vary arguments into Variations: a design-file key and the texts to type into its field.
 * parse_variations feeds each argument to parse_variation, which wraps parse_variation_as_typed so
 * every problem comes back as one line. The key is looked up by plain name or section.key among
 * design keys and choice keys. Values are either split on '|' or expanded from FROM:TO:STEP in
 * scaled integers, so decimals such as 0.1 step exactly. Choice values must be single digits
 * within the choice's range. Across all arguments, a key given twice or a product of value counts
 * above largest_sweep is refused.
 */
#include "sweep/variation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>

#include "design/design_keys.h"
#include "files/one_line_text.h"

namespace trialsim {

namespace {

// Scaled decimals stay exact integers in a double below this.
constexpr double largest_scaled = 1e15;
// The most decimals a range value is written with; decimals_of clamps to it.
constexpr int most_decimals = 12;

// Collects every design key and choice key with this name, limited to the section when one is
// given; an empty section matches any section. Only choice keys carry their largest value.
std::vector<VariedKey> keys_named(std::string_view section, std::string_view name)
{
    std::vector<VariedKey> keys;
    for (const DesignKey& field : design_keys())
        if (field.name == name && (section.empty() || category_name(field.category) == section))
            keys.push_back({std::string(category_name(field.category)), std::string(field.name), false, 0});
    for (const ChoiceKey& field : choice_keys())
        if (field.name == name && (section.empty() || category_name(field.category) == section))
            keys.push_back({std::string(category_name(field.category)), std::string(field.name), true, field.largest});
    return keys;
}

// The decimals a number is written with: 2 for "0.25", 3 for "2.5e-2".
int decimals_of(std::string_view text)
{
    // Only the mantissa's digits after the point count, less the exponent: "2.5e-2" has 1 - (-2) =
    // 3 decimals, and "1.5e3" has 1 - 3 = -2, clamped to 0.
    const std::size_t exponent_at = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, exponent_at);
    const std::size_t point = mantissa.find('.');
    long long decimals = point == std::string_view::npos ? 0 : static_cast<long long>(mantissa.size() - point - 1);
    // An exponent of any length: "1e-2147483648" must not overflow.
    if (exponent_at != std::string_view::npos)
        decimals -=
            std::clamp(std::strtoll(std::string(text.substr(exponent_at + 1)).c_str(), nullptr, 10), -1000LL, 1000LL);
    // The result lies in 0..most_decimals, so pow(10, decimals) stays at most 1e12.
    return static_cast<int>(std::clamp(decimals, 0LL, static_cast<long long>(most_decimals)));
}

// Whether the number's digits are all zeros, as in "0", "0.00" or "0e5".
bool written_as_zero(std::string_view text)
{
    // Only the mantissa is looked at, so "0e5" and "-0.0" count as zero while "1e-20" does not.
    // This tells a step that is 0 from one too fine to show.
    const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
    return mantissa.find_first_of("123456789") == std::string_view::npos;
}

// Refuses empty text, any space or tab (strtod would skip leading ones), trailing characters, and
// infinite or NaN values.
bool read_number(std::string_view text, double& value)
{
    const std::string copy(text);
    if (copy.empty() || copy.find_first_of(" \t") != std::string::npos) return false;
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(value);
}

// `scaled` / 10^decimals, without trailing zeros.
std::string decimal_text(long long scaled, int decimals)
{
    // The magnitude is taken in unsigned arithmetic, so negating the smallest long long does not
    // overflow.
    const bool negative = scaled < 0;
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(scaled) : static_cast<unsigned long long>(scaled);
    // The loop peels off `decimals` digits into the fraction, leaving the whole part. With scaled
    // -250 and 3 decimals, the fraction is "250", trimmed to "25", and whole is 0, giving "-0.25".
    unsigned long long whole = magnitude;
    std::string fraction(static_cast<std::size_t>(decimals), '0');
    for (int d = decimals - 1; d >= 0; --d) {
        fraction[static_cast<std::size_t>(d)] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // A scaled value of 0 is written "0", never "-0".
    std::string text = negative && magnitude != 0 ? "-" : "";
    text += std::to_string(whole);
    if (!fraction.empty()) {
        text += '.';
        text += fraction;
    }
    return text;
}

// A radio choice takes the numbers of its buttons only: the dialog has no other.
std::string check_choices(const VariedKey& key, const std::vector<std::string>& values)
{
    for (const std::string& value : values) {
        // Exactly one character from '1' up to the largest button, so "01", "2.0" and " 2" are
        // refused.
        const bool digit = value.size() == 1 && value[0] >= '1' && value[0] <= '0' + key.largest;
        if (!digit)
            return key.name + " is a choice from 1 to " + std::to_string(key.largest) + ", not \"" + value + "\"";
    }
    return {};
}

// Empty parts are kept: "a||b" gives "a", "" and "b", and empty text gives one empty part.
std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

// Declared here so that parse_variation can call it; it is defined in a second anonymous namespace
// below.
std::variant<Variation, std::string> parse_variation_as_typed(std::string_view argument);

} // namespace

std::variant<VariedKey, std::string> find_varied_key(std::string_view name)
{
    // Text before the first dot is the section and the rest is the key; without a dot every
    // section is searched.
    const std::size_t dot = name.find('.');
    const std::string_view section = dot == std::string_view::npos ? std::string_view{} : name.substr(0, dot);
    const std::string_view key = dot == std::string_view::npos ? name : name.substr(dot + 1);
    std::vector<VariedKey> keys = keys_named(section, key);
    // Exactly one match names the key. None means an unknown key, and several mean the name must
    // be qualified with its section.
    if (keys.size() == 1) return keys.front();
    std::string quoted = "\"";
    quoted.append(name);
    quoted += '"';
    if (keys.empty()) return quoted + " is not a design-file key (trialsim-batch default prints them)";
    return quoted + " is a key of several sections: write it as section.key";
}

// Counts and reals hold a single number; a list (one value per analysis,
// statistic, interval or point) and a text (an allocation ratio) do not.
bool holds_one_number(const VariedKey& key)
{
    // A choice counts as one number, and a key not found among the design keys does not.
    if (key.choice) return true;
    for (const DesignKey& field : design_keys())
        if (field.name == key.name && category_name(field.category) == key.section)
            return field.kind() == KeyKind::count || field.kind() == KeyKind::real;
    return false;
}

// A text key (an allocation ratio, "2:1") has colons of its own: its values
// are never a range.
bool holds_text(const VariedKey& key)
{
    // Choices and unknown keys are not text.
    if (key.choice) return false;
    for (const DesignKey& field : design_keys())
        if (field.name == key.name && category_name(field.category) == key.section)
            return field.kind() == KeyKind::text;
    return false;
}

// For 0.1:0.3:0.1, decimals is 1, the scaled values are 1, 3 and 1, and count is (3 - 1) / 1 + 1 =
// 3. For 0:1:0.3, the scaled values are 0, 10 and 3, so count is 4: 0, 0.3, 0.6 and 0.9, never
// beyond TO.
std::variant<std::vector<std::string>, std::string> range_values(std::string_view range)
{
    const std::vector<std::string> parts = split(range, ':');
    if (parts.size() != 3) return std::string("a range is FROM:TO:STEP, three numbers");
    std::array<double, 3> numbers{};
    int decimals = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!read_number(parts[i], numbers[i])) return "\"" + parts[i] + "\" is not a number";
        decimals = std::max(decimals, decimals_of(parts[i]));
    }

    const double scale = std::pow(10.0, decimals);
    std::array<long long, 3> scaled{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double value = std::round(numbers[i] * scale);
        // Keeping each scaled value below 1e15 keeps it an exact integer in the double and leaves
        // room in long long for to - from and from + i * step.
        if (!(std::fabs(value) < largest_scaled)) return "\"" + parts[i] + "\" has too many digits for a range";
        scaled[i] = static_cast<long long>(value);
    }
    const auto [from, to, step] = scaled;
    // A step written as zero is refused as such. A nonzero step that rounds to 0, like "1e-13"
    // with decimals capped at 12, gets the finer-than message.
    if (step == 0 && written_as_zero(parts[2])) return std::string("the step is 0");
    // The values are written with at most most_decimals decimals.
    if (step == 0)
        return "the step " + parts[2] + " is finer than the values can show (" + std::to_string(most_decimals) +
               " decimals)";
    // Equal FROM and TO pass with any nonzero step and give one value.
    if ((to > from && step < 0) || (to < from && step > 0))
        return "the step " + parts[2] + " leads away from " + parts[1];
    // Integer division truncates toward zero, so the last value is the last one not beyond TO.
    const long long count = (to - from) / step + 1;
    // The count is refused before any text is built, so a huge range is never filled in.
    if (count > largest_sweep)
        return "the range has " + std::to_string(count) + " values, more than " + std::to_string(largest_sweep);
    std::vector<std::string> values;
    // Every value shares the widest decimals and then loses trailing zeros, so 0.10:0.30:0.10
    // writes 0.1, 0.2 and 0.3.
    for (long long i = 0; i < count; ++i) values.push_back(decimal_text(from + i * step, decimals));
    return values;
}

std::variant<Variation, std::string> parse_variation(std::string_view argument)
{
    auto parsed = parse_variation_as_typed(argument);
    // The phrase quotes what was typed, so one_line_text makes it a single line before it is
    // returned.
    if (std::string* problem = std::get_if<std::string>(&parsed)) *problem = one_line_text(*problem);
    return parsed;
}

namespace {

// The phrase may hold what was typed, control characters and all.
std::variant<Variation, std::string> parse_variation_as_typed(std::string_view argument)
{
    // Every problem phrase is prefixed with the argument as typed.
    const std::string where = "--vary " + std::string(argument) + ": ";
    // The first '=' splits key from values, so values may hold '=' themselves.
    const std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos)
        return where + "expected KEY=VALUES, e.g. accrual_rate=200:400:50 or alt_survival='0.9, 0.75, 0|0.9, 0.7, 0'";
    auto key = find_varied_key(argument.substr(0, equals));
    if (const std::string* problem = std::get_if<std::string>(&key)) return where + *problem;
    Variation variation{std::get<VariedKey>(key), {}};
    const std::string_view values_text = argument.substr(equals + 1);
    // A range needs a ':' and no '|', and the key must not be a text key, so "ratio=2:1" stays one
    // value. "a|b:c" is split on '|' instead.
    const bool range = values_text.find('|') == std::string_view::npos &&
                       values_text.find(':') != std::string_view::npos && !holds_text(variation.key);
    if (!range) {
        variation.values = split(values_text, '|');
    } else if (!holds_one_number(variation.key)) {
        return where + variation.key.name +
               " holds a list, not one number: give its texts separated by '|' instead of a range";
    } else {
        auto values = range_values(values_text);
        if (const std::string* problem = std::get_if<std::string>(&values)) return where + *problem;
        variation.values = std::move(std::get<std::vector<std::string>>(values));
    }
    // The choice check applies to ranges too: 1:3:1 gives "1", "2" and "3", each checked.
    if (variation.key.choice)
        if (const std::string problem = check_choices(variation.key, variation.values); !problem.empty())
            return where + problem;
    return variation;
}

} // namespace

// Stops at the first refusing argument and returns its phrase.
std::variant<std::vector<Variation>, std::string> parse_variations(const std::vector<std::string>& arguments)
{
    std::vector<Variation> variations;
    std::set<std::string> names;
    long long points = 1;
    for (const std::string& argument : arguments) {
        auto variation = parse_variation(argument);
        if (const std::string* problem = std::get_if<std::string>(&variation)) return *problem;
        Variation& parsed = std::get<Variation>(variation);
        // Duplicates are found by name without section, so "x" and "s.x" count as the same key.
        if (!names.insert(parsed.key.name).second)
            return "--vary " + one_line_text(argument) + ": " + parsed.key.name +
                   " is varied twice; give all its values in one --vary";
        // The product is checked after each key, so it never exceeds largest_sweep when the next
        // key is multiplied in. For example, 10, 10 and 200 values would pass 100 and then be
        // refused at 20000.
        points *= static_cast<long long>(parsed.values.size());
        if (points > largest_sweep)
            return "--vary " + one_line_text(argument) + ": the sweep would have more than " +
                   std::to_string(largest_sweep) + " points";
        variations.push_back(std::move(parsed));
    }
    // An empty list of arguments is refused.
    if (variations.empty()) return std::string("--vary: give at least one KEY=VALUES");
    return variations;
}

} // namespace trialsim
