/*
 * Checks that sweep points built in memory give the same design file and the same results as the
 * designs read back from those files. Each GridCase holds changes to the default design and
 * variation texts. default_contents turns the changes into base contents, and build_sweep_grid
 * expands them into points. The parameterised test writes each point's design, parses and reloads
 * the text, and then compares the rewritten text and the simulated results as JSON. A second test
 * compares design_file_contents of a loaded base design with the contents parsed back from its
 * written file, key by key and choice by choice.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "design/default_design.h"
#include "design/design_keys.h"
#include "design/trial_design.h"
#include "design_files/design_file.h"
#include "design_files/design_loading.h"
#include "results/results_json.h"
#include "sweep/design_contents.h"
#include "sweep/point_run.h"
#include "sweep/sweep_grid.h"
#include "sweep/variation.h"

namespace trialsim {
namespace {

// One change to the default contents: a key name, and either the text to give that key or none to
// drop its entry.
struct BaseChange {
    std::string key;
    std::optional<std::string> text; // none: the file leaves the key out
};

// Applies the changes in order to the default design's contents, so a later change to the same key
// works on the result of an earlier one.
DesignFileContents default_contents(const std::vector<BaseChange>& changes)
{
    auto design = std::make_unique<TrialDesign>();
    load_default_design(*design);
    DesignFileContents contents = design_file_contents(*design);
    for (const auto& [name, text] : changes) {
        if (text) {
            // std::get throws unless find_varied_key returns a VariedKey, so every name that has a
            // text must be a key that a sweep can vary.
            contents = point_contents(contents, {std::get<VariedKey>(find_varied_key(name))}, {*text});
            continue;
        }
        // clang 14 cannot capture a structured binding: the name is captured by a name of its own.
        std::erase_if(contents.entries,
                      [&key = name](const DesignFileEntry& entry) { return entry.field->name == key; });
    }
    return contents;
}

// One parameter set: name becomes the gtest suffix, what is the printed description, base changes
// the defaults and vary is given to parse_variations.
struct GridCase {
    const char* name;
    const char* what;
    std::vector<BaseChange> base;
    std::vector<std::string> vary;
};

// Makes gtest print a failing parameter as its description rather than as raw bytes.
void PrintTo(const GridCase& grid, std::ostream* out) { *out << grid.what; }

// Every case sets num_simulations to 40; the second case removes four keys so that the file leaves
// them out.
const GridCase grid_cases[] = {
    {"RangeAndRule",
     "a range and a value that runs as another",
     {{"num_simulations", "40"}},
     {"accrual_rate=250:350:100", "type1_error=0|0.025"}},
    {"HiddenAndLeftOut",
     "texts that a choice hides or the file leaves out",
     {{"num_simulations", "40"},
      {"haybittle_b", std::nullopt},
      {"upper_boundary", std::nullopt},
      {"error_spending", std::nullopt},
      {"hazard_ratios", std::nullopt}},
     {"use_function=1:4:1", "seed=-5|100"}},
    {"HaybittleFutilityHazardRatios",
     "a Haybittle boundary, a futility stop and hazard ratios",
     {{"num_simulations", "40"},
      {"method", "3"},
      {"haybittle_b", "3"},
      {"futility", "2"},
      {"futility_boundary", "-1, -1, -1, -0.5, -0.5, 0, 0, 0, 0"},
      {"hazard_ratios", "0.8, 0.7, 0.7"}},
     {"alt_method=1:2:1", "haybittle_b=2.5|3"}},
};

class InMemoryPoints : public ::testing::TestWithParam<GridCase> {};

// A point runs from the design it was confirmed into; a Slurm task runs it
// from the point's design file instead. Read back from that file, the design
// writes the same file again and runs to the same results, byte for byte.
TEST_P(InMemoryPoints, RunAsTheirDesignFilesRun)
{
    // parse_variations yields either the variations or a message, and the message is printed when
    // parsing failed.
    const auto variations = parse_variations(GetParam().vary);
    ASSERT_TRUE(std::holds_alternative<std::vector<Variation>>(variations)) << std::get<std::string>(variations);
    const SweepGrid grid =
        build_sweep_grid(default_contents(GetParam().base), std::get<std::vector<Variation>>(variations));
    // refused.front() is evaluated only when the assertion fails, that is, when the list is not
    // empty.
    ASSERT_TRUE(grid.refused.empty()) << describe_refused_point(grid, grid.refused.front());
    for (const SweepPoint& point : grid.points) {
        // Labels every failure with the point's values so that the failing point can be found.
        const std::string where = point_values_text(grid.keys, point.values);
        const std::string text = write_design_file(*point.design);
        const DesignFileReading reading = parse_design_file(text);
        ASSERT_FALSE(reading.problem) << where;
        auto from_file = std::make_unique<TrialDesign>();
        ASSERT_FALSE(load_design_contents(reading.contents, *from_file)) << where;
        // Write, read and write again must reach a fixed point: the reloaded design writes
        // identical text.
        EXPECT_EQ(write_design_file(*from_file), text) << where;
        // Both runs get the same empty options, so any difference in results comes from the
        // designs alone.
        const PointRun in_memory = simulate_design(*point.design, {});
        const PointRun read_back = simulate_design(*from_file, {});
        ASSERT_TRUE(in_memory.simulated) << where << ": " << in_memory.refusal;
        ASSERT_TRUE(read_back.simulated) << where << ": " << read_back.refusal;
        // Comparing the JSON text makes the check byte for byte.
        EXPECT_EQ(results_json(in_memory.results), results_json(read_back.results)) << where;
    }
}

// Names each instance after the case's name field, e.g.
// Grids/InMemoryPoints.RunAsTheirDesignFilesRun/RangeAndRule.
INSTANTIATE_TEST_SUITE_P(Grids, InMemoryPoints, ::testing::ValuesIn(grid_cases),
                         [](const ::testing::TestParamInfo<GridCase>& param) { return std::string(param.param.name); });

// The power curve sweeps the design in memory from its contents, made without
// the design file's text: they are the contents that text reads as.
TEST(DesignFileContents, AreWhatTheDesignsFileReadsAs)
{
    // Uses only each case's base changes; the variations play no part here.
    for (const GridCase& grid : grid_cases) {
        auto design = std::make_unique<TrialDesign>();
        ASSERT_FALSE(load_design_contents(default_contents(grid.base), *design)) << grid.what;
        const DesignFileContents made = design_file_contents(*design);
        const DesignFileReading read = parse_design_file(write_design_file(*design));
        ASSERT_FALSE(read.problem) << grid.what;
        EXPECT_EQ(made.entries.size(), read.contents.entries.size()) << grid.what;
        for (const DesignKey& field : design_keys()) {
            // A key must be present in both contents or absent from both before its texts are
            // compared.
            ASSERT_EQ(made.text_for(field) == nullptr, read.contents.text_for(field) == nullptr) << field.name;
            if (made.text_for(field) == nullptr) {
                // Only keys in the design_options category may be missing.
                EXPECT_EQ(field.category, DesignCategory::design_options) << "only an unused option is left out";
                continue;
            }
            EXPECT_EQ(*made.text_for(field), *read.contents.text_for(field)) << grid.what << " " << field.name;
        }
        // Choices are kept apart from keyed texts, so they are compared on their own.
        for (const ChoiceKey& choice : choice_keys())
            EXPECT_EQ(made.choice_for(choice), read.contents.choice_for(choice)) << grid.what << " " << choice.name;
    }
}

} // namespace
} // namespace trialsim
