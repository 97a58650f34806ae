#include "sweep/sweep_grid.h"

#include "design_files/design_loading.h"
#include "design/entry_text_catalog.h"
#include "design/trial_design.h"

namespace trialsim
{

namespace
{

std::optional<int> DesignFileChoices::*choice_slot(std::string_view name)
{
    if (name == "method") return &DesignFileChoices::method;
    if (name == "use_function") return &DesignFileChoices::use_function;
    if (name == "futility") return &DesignFileChoices::futility;
    return &DesignFileChoices::alt_method;
}

const EntryTextField* entry_field(const VariedKey& key)
{
    for (const EntryTextField& field : entry_text_fields())
        if (field.name == key.name && category_name(field.category) == key.section) return &field;
    return nullptr;
}

// A choice is an integer; a text that is none stays unset, which the
// confirmation then refuses or fills as a file without it would be.
std::optional<int> choice_value(const std::string& text)
{
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Every combination, the last key changing fastest.
std::vector<std::vector<std::string>> combinations(const std::vector<Variation>& variations)
{
    std::vector<std::vector<std::string>> all{{}};
    for (const Variation& variation : variations) {
        std::vector<std::vector<std::string>> longer;
        longer.reserve(all.size() * variation.values.size());
        for (const auto& prefix : all)
            for (const std::string& value : variation.values) {
                longer.push_back(prefix);
                longer.back().push_back(value);
            }
        all = std::move(longer);
    }
    return all;
}

} // namespace

DesignFileContents point_contents(const DesignFileContents& base, const std::vector<VariedKey>& keys,
                                  const std::vector<std::string>& values)
{
    DesignFileContents contents = base;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].choice) {
            contents.choices.*choice_slot(keys[k].name) = choice_value(values[k]);
            continue;
        }
        const EntryTextField* field = entry_field(keys[k]);
        bool replaced = false;
        for (DesignFileEntry& entry : contents.entries)
            if (entry.field == field) {
                entry.text = values[k];
                replaced = true;
            }
        if (!replaced) contents.entries.push_back({field, values[k]});
    }
    return contents;
}

SweepGrid build_sweep_grid(const DesignFileContents& base, const std::vector<Variation>& variations)
{
    SweepGrid grid;
    for (const Variation& variation : variations)
        grid.keys.push_back(variation.key);
    int number = 0;
    for (std::vector<std::string>& values : combinations(variations)) {
        ++number;
        TrialDesign design;
        if (auto problem = load_design_contents(point_contents(base, grid.keys, values), design)) {
            grid.refused.push_back({number, values, *problem});
            grid.points.push_back({std::move(values), {}});
            continue;
        }
        grid.points.push_back({std::move(values), write_design_file(design)});
    }
    return grid;
}

std::string point_values_text(const std::vector<VariedKey>& keys, const std::vector<std::string>& values)
{
    std::string text;
    for (std::size_t k = 0; k < keys.size(); ++k)
        text += (k == 0 ? "" : ", ") + keys[k].name + "=" + values[k];
    return text;
}

std::string describe_refused_point(const SweepGrid& grid, const RefusedPoint& point)
{
    return describe("point " + std::to_string(point.number) + " (" +
                        point_values_text(grid.keys, point.values) + ")",
                    point.problem);
}

} // namespace trialsim
