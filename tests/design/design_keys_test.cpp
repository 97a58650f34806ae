#include <gtest/gtest.h>

#include <set>
#include <string>

#include "design/design_keys.h"
#include "design/trial_design.h"

namespace trialsim {
namespace {

TEST(EntryTextCatalog, EveryFieldWritesAndReadsItsOwnText)
{
    TrialDesign design;
    int index = 0;
    for (const DesignKey& field : design_keys()) field.write(design, std::to_string(++index));
    index = 0;
    for (const DesignKey& field : design_keys()) EXPECT_EQ(field.read(design), std::to_string(++index)) << field.name;
}

TEST(EntryTextCatalog, NamesAreUniqueAndFound)
{
    std::set<std::string_view> names;
    for (const DesignKey& field : design_keys()) {
        EXPECT_TRUE(names.insert(field.name).second) << field.name;
        EXPECT_EQ(find_design_key(field.category, field.name), &field);
    }
    EXPECT_EQ(names.size(), 37u);
    EXPECT_EQ(find_design_key(DesignCategory::interim_analysis, "rho"), nullptr);
}

} // namespace
} // namespace trialsim
