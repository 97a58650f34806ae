#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>

#include "design/default_design.h"
#include "design/trial_design.h"
#include "design_files/design_file.h"
#include "design_files/design_loading.h"
#include "sweep/size_points.h"

namespace trialsim {
namespace {

// Distinct streams for every point, also for negative seeds and seeds near the ends of the integers.
TEST(SizePoints, PointSeedsStayApartAndNeverCrossZeroOrOverflow)
{
    EXPECT_EQ(point_seed(666, 0), 666);
    EXPECT_EQ(point_seed(666, 2), 2666);
    EXPECT_EQ(point_seed(-123457, 1), -124457);
    EXPECT_EQ(point_seed(INT_MAX, 3), INT_MAX - 3000);
    EXPECT_EQ(point_seed(INT_MIN + 1, 3), INT_MIN + 3001);
    std::set<int> seeds;
    for (int number = 0; number < 60; ++number) seeds.insert(point_seed(5, number));
    EXPECT_EQ(seeds.size(), 60u);
    EXPECT_EQ(seeds.count(0), 0u);
}

class SizePointDesigns : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto defaults = std::make_unique<TrialDesign>();
        load_default_design(*defaults);
        reading_ = parse_design_file(write_design_file(*defaults));
        ASSERT_FALSE(reading_.problem);
        ASSERT_FALSE(load_design_contents(reading_.contents, *design_));
    }

    std::variant<SizeKey, std::string> key(const char* name) const
    {
        return find_size_key(name, *design_, reading_.contents);
    }

    DesignFileReading reading_;
    std::unique_ptr<TrialDesign> design_ = std::make_unique<TrialDesign>();
};

TEST_F(SizePointDesigns, AccrualKeysGiveExactlyTheSampleSize)
{
    for (const char* name : {"accrual_rate", "interim_analysis.accrual_period"}) {
        const auto found = key(name);
        ASSERT_TRUE(std::holds_alternative<SizeKey>(found)) << name;
        for (const int size : {1, 829, 853, 6999, 7000}) {
            const auto design = size_point_design(reading_.contents, std::get<SizeKey>(found), size);
            ASSERT_TRUE(design) << name << " " << size;
            EXPECT_EQ(design->sample_size, size) << name << " " << design->value;
        }
    }
    EXPECT_EQ(size_point_design(reading_.contents, std::get<SizeKey>(key("accrual_rate")), 853)->value, "284.33333");
}

TEST_F(SizePointDesigns, FinalAnalysisTimeKeepsTheEarlierTimes)
{
    const auto found = key("analysis_times");
    ASSERT_TRUE(std::holds_alternative<SizeKey>(found));
    const auto design = size_point_design(reading_.contents, std::get<SizeKey>(found), 6.25);
    ASSERT_TRUE(design);
    EXPECT_EQ(design->value, "1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 6.25");
    EXPECT_FALSE(size_point_design(reading_.contents, std::get<SizeKey>(found), 4)); // before the 8th time
}

TEST_F(SizePointDesigns, KeysThatDoNotRaiseThePowerAreRefusedByName)
{
    for (const char* name : {"num_simulations", "seed", "type1_error", "haybittle_b", "method"}) {
        const auto found = key(name);
        ASSERT_TRUE(std::holds_alternative<std::string>(found)) << name;
        EXPECT_EQ(std::get<std::string>(found).rfind(std::string("--over ") + name + ": the power does not rise", 0),
                  0u);
    }
    EXPECT_TRUE(std::holds_alternative<std::string>(key("no_such_key")));
}

} // namespace
} // namespace trialsim
