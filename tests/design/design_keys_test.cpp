/*
 * Checks the design key catalog: each key writes and reads back its own text, names are unique and
 * found again by category and name, and the dialog keys are counted.
 */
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
    // Writing 1, 2, 3 and so on gives each key a distinct text, so a key that stores into another
    // key's field reads back the wrong number.
    for (const DesignKey& field : design_keys()) field.write(design, std::to_string(++index));
    index = 0;
    for (const DesignKey& field : design_keys()) EXPECT_EQ(field.read(design), std::to_string(++index)) << field.name;
}

TEST(EntryTextCatalog, NamesAreUniqueAndFound)
{
    std::set<std::string_view> names;
    int dialog_keys = 0; // the six input dialogs' edits; the design options come on top
    for (const DesignKey& field : design_keys()) {
        EXPECT_TRUE(names.insert(field.name).second) << field.name;
        EXPECT_EQ(find_design_key(field.category, field.name), &field);
        if (field.category != DesignCategory::design_options) ++dialog_keys;
    }
    // Only keys outside design_options are counted, so a key added to an input dialog changes this
    // number.
    EXPECT_EQ(dialog_keys, 37);
    // A name the category does not hold gives nullptr.
    EXPECT_EQ(find_design_key(DesignCategory::interim_analysis, "rho"), nullptr);
}

} // namespace
} // namespace trialsim
