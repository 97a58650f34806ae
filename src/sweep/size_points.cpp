/*
 * Turns a value of the searched quantity into a loaded design whose varied key has matching text.
 * find_size_key checks the key against the design and fills a SizeKey, which size_point_design
 * reads for each point. For the accrual keys the value is a sample size, reached by trying texts
 * of the key. For analysis_times and analysis_events the value becomes the last item of the key's
 * list, after earlier items that are either held or rebuilt from fractions. point_seed spaces the
 * points' seeds apart.
 */
#include "sweep/size_points.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "design/accrual_pieces.h"
#include "design/entry_check.h"
#include "design/sample_size.h"
#include "design/trial_design.h"
#include "design_files/design_loading.h"
#include "engine/simulation_run.h"
#include "sweep/sweep_grid.h"

namespace trialsim {

namespace {

// Any result of load_design_contents that tests true rejects the text. With `size` given, a design
// that loads but accrues another number of subjects is also rejected, which lets design_for_size
// pass over near texts.
std::optional<SizedDesign> sized(const DesignFileContents& base, const SizeKey& key, const std::string& value,
                                 std::optional<int> size)
{
    SizedDesign point{value, {}, 0};
    if (load_design_contents(point_contents(base, {key.key}, {value}), point.design)) return std::nullopt;
    point.sample_size = design_sample_size(point.design);
    if (size && point.sample_size != *size) return std::nullopt;
    return point;
}

// The shortest text of the accrual key that gives `size` subjects with the
// other held fixed, as the design multiplies them in single precision.
std::optional<SizedDesign> design_for_size(const DesignFileContents& base, const SizeKey& key, int size)
{
    // Example: size 100 with the other key at 4 gives 25. Its texts at 1 to 9 significant digits
    // are tried in turn, and the first whose design accrues exactly 100 is kept, so the shortest
    // text wins.
    const double exact = size / static_cast<double>(key.fixed);
    for (int digits = 1; digits <= 9; ++digits)
        if (auto design = sized(base, key, significant_text(exact, digits), size)) return design;
    // The single-precision product can still miss the whole number, so this tries eight floats
    // upward from the one just below the quotient. Each is written at 9 digits, so every float
    // keeps its own text.
    float value = std::nextafter(static_cast<float>(exact), 0.0f);
    for (int step = 0; step < 8; ++step, value = std::nextafter(value, 1e30f))
        if (auto design = sized(base, key, significant_text(value, 9), size)) return design;
    return std::nullopt;
}

// The values of a list text: a list field reads commas as blanks.
std::vector<std::string> list_items(const std::string& text)
{
    std::vector<std::string> items;
    std::size_t from = 0;
    // Any run of commas and blanks separates items, so "1, 2,,3" gives three items and none is
    // empty.
    while ((from = text.find_first_not_of(", ", from)) != std::string::npos) {
        const std::size_t end = std::min(text.find_first_of(", ", from), text.size());
        items.push_back(text.substr(from, end - from));
        from = end;
    }
    return items;
}

// The list as a field's text: ", " between values, or "," where the blanks
// would take it past the characters a list field holds (240); none when even
// that is too long.
std::optional<std::string> list_text(const std::vector<std::string>& items)
{
    // Bare commas are used only when the ", " form exceeds entry_buffer_length; a list too long
    // either way leaves the value without a design.
    for (const std::string_view separator : {", ", ","}) {
        std::string text;
        for (const std::string& item : items) text += (text.empty() ? "" : std::string(separator)) + item;
        if (text.size() <= entry_buffer_length) return text;
    }
    return std::nullopt;
}

// The last value searched with the earlier ones of the key's list held.
std::variant<SizeKey, std::string> last_of_list(SizeKey key, const TrialDesign& design, const DesignFileContents& base)
{
    const std::string& key_name = key.key.name;
    const bool events = key_name == "analysis_events";
    // The analyses at numbers of events do not move with the times, nor calendar analyses with counts.
    if (!events && design.event_driven != 0)
        return "--over analysis_times: the analyses are at numbers of events (analysis_events), which this key "
               "does not change";
    if (events && design.event_driven == 0)
        return "--over analysis_events: the analyses are at analysis_times, not at numbers of events; give "
               "analysis_events in [design_options] to search over the count of the last analysis";
    key.quantity = events ? SizeQuantity::final_events : SizeQuantity::final_time;
    // The earlier values are the key's own text in the base contents. The resize keeps the first
    // num_analyses - 1 of them, dropping the final value, which the search supplies.
    for (const DesignFileEntry& entry : base.entries)
        if (entry.field->name == key_name) key.earlier_values = list_items(entry.text);
    key.earlier_values.resize(static_cast<std::size_t>(std::max(0, design.num_analyses - 1)));
    return key;
}

} // namespace

std::variant<SizeKey, std::string> find_size_key(std::string_view name, const TrialDesign& design,
                                                 const DesignFileContents& base)
{
    const auto found = find_varied_key(name);
    if (const auto* problem = std::get_if<std::string>(&found)) return "--over: " + *problem;
    SizeKey key;
    key.key = std::get<VariedKey>(found);
    const std::string& key_name = key.key.name;
    if (key_name == "accrual_rate" || key_name == "accrual_period") {
        // Pieces replace the one period and its rate: varying either would
        // leave the sample size where it is.
        if (uses_accrual_pieces(design))
            return "--over " + key_name +
                   ": the design accrues in pieces (accrual_lengths, accrual_rates), which this key does not change";
        key.quantity = SizeQuantity::sample_size;
        key.fixed_name = key_name == "accrual_rate" ? "accrual_period" : "accrual_rate";
        key.fixed = key_name == "accrual_rate" ? design.accrual_period : design.accrual_rate;
        return key;
    }
    if (key_name == "analysis_times" || key_name == "analysis_events") return last_of_list(key, design, base);
    return "--over " + key_name +
           ": the power does not rise steadily with this key; size varies accrual_rate, accrual_period, "
           "analysis_times (its final time) or analysis_events (its last count)";
}

int point_seed(int seed, int number)
{
    // Example: seed 7, point 3 gives 3007, and seed -7 gives -3007. Seed 2,100,000,000, point 2
    // gives 2,099,998,000, moving toward 0 so the sum stays in range. A seed of 0 is not positive,
    // so it goes down.
    const long long sign = (seed > 0) == (std::llabs(seed) < 2'000'000'000LL) ? 1 : -1;
    return static_cast<int>(seed + sign * point_seed_stride * static_cast<long long>(number));
}

std::vector<long> counts_at_fractions(const std::vector<double>& fractions, long last)
{
    std::vector<long> counts;
    long before = 0;
    for (const double fraction : fractions) {
        // Example: fractions 0.1 and 0.2 of a last count of 3 round to 0 and 1 and are lifted to 1
        // and 2. With a last count of 2, the second count reaches it and the list comes back
        // empty.
        const long count = std::max(before + 1, std::lround(fraction * static_cast<double>(last)));
        if (count >= last) return {};
        counts.push_back(count);
        before = count;
    }
    return counts;
}

std::optional<SizedDesign> size_point_design(const DesignFileContents& base, const SizeKey& key, double value)
{
    if (key.quantity == SizeQuantity::sample_size) return design_for_size(base, key, static_cast<int>(value));
    std::vector<std::string> values = key.earlier_values;
    if (!key.earlier_fractions.empty()) {
        // Kept fractions replace the held earlier counts with counts rebuilt for this last count.
        const std::vector<long> counts = counts_at_fractions(key.earlier_fractions, std::lround(value));
        if (counts.empty()) return std::nullopt;
        values.clear();
        for (const long count : counts) values.push_back(std::to_string(count));
    }
    // A time such as 3.14159265 is written as "3.14159".
    values.push_back(key.quantity == SizeQuantity::final_events ? std::to_string(std::lround(value))
                                                                : significant_text(value, 6));
    const std::optional<std::string> text = list_text(values);
    if (!text) return std::nullopt;
    return sized(base, key, *text, std::nullopt);
}

std::string significant_text(double value, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

} // namespace trialsim
