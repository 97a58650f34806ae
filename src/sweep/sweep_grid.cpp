/*
 * Expands the varied values into every point of a sweep and confirms each point's design.
 * build_sweep_grid walks the combinations in order, types each one into a copy of the base
 * contents with point_contents, and loads it. A refused point keeps its values without a design; a
 * confirmed point has its entry values relabelled with what ran. Along the way it records whether
 * any design reads each key, and SeedStreams watches for two points whose seeds share a random
 * stream.
 */
#include "sweep/sweep_grid.h"

#include <map>
#include <utility>

#include "design/design_keys.h"
#include "design/trial_design.h"
#include "design/values_that_ran.h"
#include "design_files/design_loading.h"
#include "numerics/subtractive_generator.h"
#include "sweep/design_contents.h"
#include "sweep/unread_keys.h"

namespace trialsim {

namespace {

const ChoiceKey* choice_key(const VariedKey& key)
{
    // A choice matches on both its name and its section. When none matches, point_contents sets
    // nothing for that key.
    for (const ChoiceKey& choice : choice_keys())
        if (choice.name == key.name && category_name(choice.category) == key.section) return &choice;
    return nullptr;
}

const DesignKey* entry_field(const VariedKey& key)
{
    for (const DesignKey& field : design_keys())
        if (field.name == key.name && category_name(field.category) == key.section) return &field;
    return nullptr;
}

// A choice is an integer; a text that is none stays unset, which the
// confirmation then refuses or fills as a file without it would be.
std::optional<int> choice_value(const std::string& text)
{
    // stoi must consume the whole text: "3" gives 3, while "3x", a word, or a number outside int
    // all give none.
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
    // The walk starts from one empty combination so the first variation has something to extend.
    // Values {1,2} and {x,y} give 1x, 1y, 2x, 2y. A variation with no values leaves no combination
    // at all.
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

// Points that differ in their seed alone but draw the same random numbers
// would be the same simulation twice.
class SeedStreams {
public:
    explicit SeedStreams(const std::vector<VariedKey>& keys)
    {
        // With several keys named seed the last one is used; with none, seed_key_ stays -1 and
        // check reports nothing.
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (keys[k].name == "seed") seed_key_ = static_cast<int>(k);
    }

    // The line naming the first two such points, or empty.
    std::string check(int number, const std::vector<std::string>& values, int seed)
    {
        if (seed_key_ < 0) return {};
        std::vector<std::string> others = values;
        others.erase(others.begin() + seed_key_);
        // The map key is the seed's start value in single precision together with the point's
        // other values. The first point with a given key is kept, and a later point with an equal
        // key is reported against it.
        const auto [found, added] = first_point_.try_emplace({seed_start(seed), others}, Point{number, values});
        if (added) return {};
        const std::string& first_seed = found->second.values[static_cast<std::size_t>(seed_key_)];
        return "seed=" + first_seed + " (point " + std::to_string(found->second.number) +
               ") and seed=" + values[static_cast<std::size_t>(seed_key_)] + " (point " + std::to_string(number) +
               ") draw the same random numbers: the generator takes a seed in single precision, so seeds "
               "less than about 16 apart may share one stream; choose seeds further apart";
    }

private:
    struct Point {
        int number;
        std::vector<std::string> values;
    };
    int seed_key_ = -1;
    std::map<std::pair<float, std::vector<std::string>>, Point> first_point_;
};

} // namespace

DesignFileContents point_contents(const DesignFileContents& base, const std::vector<VariedKey>& keys,
                                  const std::vector<std::string>& values)
{
    DesignFileContents contents = base;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // A choice is set through set_choice. Any other key replaces the text of every entry for
        // its field, or is appended when the base has none.
        if (keys[k].choice) {
            if (const ChoiceKey* choice = choice_key(keys[k])) contents.set_choice(*choice, choice_value(values[k]));
            continue;
        }
        const DesignKey* field = entry_field(keys[k]);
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
    for (const Variation& variation : variations) grid.keys.push_back(variation.key);
    // Why each key is not read, as long as no point reads it.
    std::vector<std::string> unread(grid.keys.size());
    std::vector<bool> read(grid.keys.size(), false);
    SeedStreams streams(grid.keys);
    int number = 0;
    for (std::vector<std::string>& values : combinations(variations)) {
        ++number;
        TrialDesign design;
        // A refused point is still added to points, so the grid's positions and numbers stay
        // aligned with the combinations.
        if (auto problem = load_design_contents(point_contents(base, grid.keys, values), design)) {
            grid.refused.push_back({number, values, *problem});
            grid.points.push_back({std::move(values), std::nullopt});
            continue;
        }
        // Checking stops after the first pair is found, and it compares the values as typed,
        // before they are relabelled.
        if (grid.shared_stream.empty()) grid.shared_stream = streams.check(number, values, design.seed);
        // Labelled with what runs: a type1_error of 0 runs as 0.05.
        for (std::size_t k = 0; k < grid.keys.size(); ++k)
            if (!grid.keys[k].choice) values[k] = text_that_ran(design, grid.keys[k].name, values[k]);
        // A key counts as read once any point reads it. unread[k] keeps the reason from the last
        // point that did not read it.
        for (std::size_t k = 0; k < grid.keys.size(); ++k) {
            std::string why = why_key_is_unread(design, grid.keys[k].name);
            if (why.empty())
                read[k] = true;
            else
                unread[k] = std::move(why);
        }
        grid.points.push_back({std::move(values), design});
    }
    // This is checked only when no point was refused and at least one point exists. With several
    // unread keys, the line for the last one is kept.
    for (std::size_t k = 0; k < grid.keys.size() && grid.refused.empty(); ++k)
        if (!read[k] && !grid.points.empty())
            grid.unread_key = grid.keys[k].name + " is not read by the design of any point: " + unread[k] +
                              "; every point would be the same design";
    return grid;
}

std::string point_values_text(const std::vector<VariedKey>& keys, const std::vector<std::string>& values)
{
    std::string text;
    // Joins the pairs as "name=value" separated by ", ", with no separator before the first.
    for (std::size_t k = 0; k < keys.size(); ++k) text += (k == 0 ? "" : ", ") + keys[k].name + "=" + values[k];
    return text;
}

std::string describe_refused_point(const SweepGrid& grid, const RefusedPoint& point)
{
    return describe("point " + std::to_string(point.number) + " (" + point_values_text(grid.keys, point.values) + ")",
                    point.problem);
}

} // namespace trialsim
