#pragma once
// The test designs shared by the engine, report and results tests: design
// files in the batch tool's format, one per scenario, in the folder named by
// TRIALSIM_SCENARIOS_DIR. A test names the scenarios it runs; this lists and
// loads them as the batch tool would.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "design/trial_design.h"
#include "design_files/design_file.h"
#include "design_files/design_loading.h"

namespace trialsim::testing {

inline std::filesystem::path scenarios_directory() { return TRIALSIM_SCENARIOS_DIR; }

/// The path of scenario `name`'s design file.
inline std::string scenario_path(const std::string& name)
{
    return (scenarios_directory() / (name + ".toml")).string();
}

/// The names of every scenario in the folder, sorted.
inline std::vector<std::string> scenario_names()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scenarios_directory()))
        if (entry.path().extension() == ".toml") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// Scenario `name` confirmed as the batch tool confirms a design file; a
/// file that does not load fails the test that asked for it.
inline TrialDesign load_scenario(const std::string& name)
{
    TrialDesign design;
    if (const auto problem = load_design_file(scenario_path(name), design))
        ADD_FAILURE() << describe(scenario_path(name), *problem);
    return design;
}

/// Scenario `name` run with `replicates` replicates: the tests size their
/// runs to their time, and some are about the count itself (none at all is
/// beyond what a design file can say).
inline TrialDesign load_scenario(const std::string& name, int replicates)
{
    TrialDesign design = load_scenario(name);
    design.num_simulations = replicates;
    return design;
}

} // namespace trialsim::testing
