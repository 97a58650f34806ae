#pragma once
// What a sweep varies: `--vary KEY=VALUES`, where KEY is a design-file key
// (with its section, "section.key", or without it: every key names one field)
// and VALUES either FROM:TO:STEP for a key that holds one number or texts
// separated by '|', each typed into the field as it stands.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace trialsim {

/// The most points one sweep may have, over all its varied keys together.
inline constexpr long long largest_sweep = 10000;

/// A design-file key by its section and name. `name` is the name a sweep's
/// files use for it: the key without its section, which is unique.
struct VariedKey {
    std::string section;
    std::string name;
    bool choice = false; // a radio choice (method, ...), an integer from 1 to `largest`
    int largest = 0;
};

struct Variation {
    VariedKey key;
    std::vector<std::string> values; // each the text of the field, in the order given
};

/// The key named by `name` ("accrual_rate" or "interim_analysis.accrual_rate"),
/// or the line that says why there is none.
std::variant<VariedKey, std::string> find_varied_key(std::string_view name);

/// Whether the key holds one number, so that a range may be given.
bool holds_one_number(const VariedKey& key);

/// Reads one `KEY=VALUES`; the values, or one line saying what is wrong.
std::variant<Variation, std::string> parse_variation(std::string_view argument);

/// Reads every --vary in order; a key given twice or more than
/// largest_sweep points in all is refused. The first line that refuses.
std::variant<std::vector<Variation>, std::string> parse_variations(const std::vector<std::string>& arguments);

/// The values FROM, FROM + STEP, ... not beyond TO, written with as many
/// decimals as the most precise of the three (so 0.1:0.3:0.1 gives 0.1, 0.2,
/// 0.3), or the reason the range is refused.
std::variant<std::vector<std::string>, std::string> range_values(std::string_view range);

} // namespace trialsim
