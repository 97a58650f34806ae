#include "sweep/size_points.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "design/accrual_pieces.h"
#include "design/sample_size.h"
#include "design/trial_design.h"
#include "design_files/design_loading.h"
#include "engine/simulation_run.h"
#include "sweep/sweep_grid.h"

namespace trialsim {

namespace {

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
    const double exact = size / static_cast<double>(key.fixed);
    for (int digits = 1; digits <= 9; ++digits)
        if (auto design = sized(base, key, significant_text(exact, digits), size)) return design;
    float value = std::nextafter(static_cast<float>(exact), 0.0f);
    for (int step = 0; step < 8; ++step, value = std::nextafter(value, 1e30f))
        if (auto design = sized(base, key, significant_text(value, 9), size)) return design;
    return std::nullopt;
}

// The items of a list text, each without the blanks around it.
std::vector<std::string> list_items(const std::string& text)
{
    std::vector<std::string> items;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string item = text.substr(from, comma - from);
        const std::size_t first = item.find_first_not_of(' ');
        if (first != std::string::npos) items.push_back(item.substr(first, item.find_last_not_of(' ') - first + 1));
        from = comma + 1;
    }
    return items;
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
        key.accrual = true;
        key.fixed_name = key_name == "accrual_rate" ? "accrual_period" : "accrual_rate";
        key.fixed = key_name == "accrual_rate" ? design.accrual_period : design.accrual_rate;
        return key;
    }
    if (key_name == "analysis_times") {
        // The analyses at numbers of events do not move with the times.
        if (design.event_driven != 0)
            return "--over analysis_times: the analyses are at numbers of events (analysis_events), which this key "
                   "does not change";
        for (const DesignFileEntry& entry : base.entries)
            if (entry.field->name == key_name) key.earlier_times = list_items(entry.text);
        key.earlier_times.resize(static_cast<std::size_t>(std::max(0, design.num_analyses - 1)));
        return key;
    }
    return "--over " + key_name +
           ": the power does not rise steadily with this key; size varies accrual_rate, accrual_period or "
           "analysis_times (its final time)";
}

int point_seed(int seed, int number)
{
    const long long sign = (seed > 0) == (std::llabs(seed) < 2'000'000'000LL) ? 1 : -1;
    return static_cast<int>(seed + sign * point_seed_stride * static_cast<long long>(number));
}

std::optional<SizedDesign> size_point_design(const DesignFileContents& base, const SizeKey& key, double value)
{
    if (key.accrual) return design_for_size(base, key, static_cast<int>(value));
    std::string times;
    for (const std::string& time : key.earlier_times) times += time + ", ";
    return sized(base, key, times + significant_text(value, 6), std::nullopt);
}

std::string significant_text(double value, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

} // namespace trialsim
