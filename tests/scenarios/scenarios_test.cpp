#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/trial_design.h"
#include "design_files/design_file.h"
#include "design_files/design_loading.h"
#include "scenarios/scenarios.h"

namespace trialsim {
namespace {

// Every design file in the folder loads as the batch tool would load it, so
// that a scenario that no test names yet cannot rot unnoticed.
TEST(Scenarios, EveryDesignFileLoads)
{
    const std::vector<std::string> names = testing::scenario_names();
    ASSERT_FALSE(names.empty()) << testing::scenarios_directory();
    for (const std::string& name : names) {
        TrialDesign design;
        const auto problem = load_design_file(testing::scenario_path(name), design);
        EXPECT_FALSE(problem) << describe(testing::scenario_path(name), *problem);
    }
}

} // namespace
} // namespace trialsim
