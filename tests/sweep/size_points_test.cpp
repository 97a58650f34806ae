/*
 * Tests the helpers behind each point of a size search: counts_at_fractions, point_seed,
 * find_size_key and size_point_design. The SizePointDesigns fixture writes the default design to
 * text, applies exact text replacements and an optional appended section, then parses and loads
 * it. It keeps both the parsed contents and the loaded design, and key() looks a name up against
 * both. The tests check that accrual keys give exactly the requested sample size and that list
 * keys change only their last value. They also check which keys are refused and with what message.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "design/default_design.h"
#include "design/trial_design.h"
#include "design_files/design_file.h"
#include "design_files/design_loading.h"
#include "sweep/size_points.h"

namespace trialsim {
namespace {

// Distinct streams for every point, also for negative seeds and seeds near the ends of the integers.
// Fractions of the last count, rounded halves up, each count at least one
// above the one before and below the last; none when they cannot fit.
TEST(SizePoints, CountsAtFractionsRoundAndStayIncreasing)
{
    // 0.6 × 350 = 210 and 0.6 × 255 = 153.
    EXPECT_EQ(counts_at_fractions({0.6}, 350), (std::vector<long>{210}));
    EXPECT_EQ(counts_at_fractions({0.6}, 255), (std::vector<long>{153}));
    // 2.5 rounds up to 3 and 7.5 rounds up to 8.
    EXPECT_EQ(counts_at_fractions({0.25, 0.5, 0.75}, 10), (std::vector<long>{3, 5, 8}));
    // 0.1 and 0.2 would both round to 0, so they are raised to 1 and then to 2.
    EXPECT_EQ(counts_at_fractions({0.01, 0.02}, 10), (std::vector<long>{1, 2})) << "raised to stay apart";
    // A last count of 2 leaves room for one earlier count, not two.
    EXPECT_TRUE(counts_at_fractions({0.5, 0.9}, 2).empty());
}

TEST(SizePoints, PointSeedsStayApartAndNeverCrossZeroOrOverflow)
{
    // Number 0 keeps the seed. Positive seeds move up 1000 per number and negative seeds move
    // down, away from zero. At INT_MAX the steps go down and at INT_MIN + 1 they go up, so no sum
    // overflows.
    EXPECT_EQ(point_seed(666, 0), 666);
    EXPECT_EQ(point_seed(666, 2), 2666);
    EXPECT_EQ(point_seed(-123457, 1), -124457);
    EXPECT_EQ(point_seed(INT_MAX, 3), INT_MAX - 3000);
    EXPECT_EQ(point_seed(INT_MIN + 1, 3), INT_MIN + 3001);
    std::set<int> seeds;
    // Sixty numbers from seed 5 must give sixty distinct seeds, none of them 0.
    for (int number = 0; number < 60; ++number) seeds.insert(point_seed(5, number));
    EXPECT_EQ(seeds.size(), 60u);
    EXPECT_EQ(seeds.count(0), 0u);
}

class SizePointDesigns : public ::testing::Test {
protected:
    // Every test starts from the unchanged default design.
    void SetUp() override { load({}); }

    // The default design with each `from` replaced by its `to`, and `added` after it.
    void load(const std::vector<std::pair<std::string, std::string>>& changes, const std::string& added = "")
    {
        auto defaults = std::make_unique<TrialDesign>();
        load_default_design(*defaults);
        std::string text = write_design_file(*defaults);
        for (const auto& [from, to] : changes) {
            // Replaces only the first occurrence of each from; a from that is not found fails the
            // test.
            const std::size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        // The added text goes after all the replacements.
        reading_ = parse_design_file(text + added);
        ASSERT_FALSE(reading_.problem) << describe("d.toml", *reading_.problem);
        const auto refused = load_design_contents(reading_.contents, *design_);
        ASSERT_FALSE(refused) << describe("d.toml", *refused);
    }

    // Returns the size key for the name, or the message that refuses it.
    std::variant<SizeKey, std::string> key(const char* name) const
    {
        return find_size_key(name, *design_, reading_.contents);
    }

    DesignFileReading reading_;
    std::unique_ptr<TrialDesign> design_ = std::make_unique<TrialDesign>();
};

TEST_F(SizePointDesigns, AccrualKeysGiveExactlyTheSampleSize)
{
    // Checks both names, the second given with its section prefix.
    for (const char* name : {"accrual_rate", "interim_analysis.accrual_period"}) {
        const auto found = key(name);
        ASSERT_TRUE(std::holds_alternative<SizeKey>(found)) << name;
        // From 1 subject up to 7000.
        for (const int size : {1, 829, 853, 6999, 7000}) {
            const auto design = size_point_design(reading_.contents, std::get<SizeKey>(found), size);
            ASSERT_TRUE(design) << name << " " << size;
            EXPECT_EQ(design->sample_size, size) << name << " " << design->value;
        }
    }
    // 853 subjects over accrual period 3 give rate 284.333…, written to five decimals.
    EXPECT_EQ(size_point_design(reading_.contents, std::get<SizeKey>(key("accrual_rate")), 853)->value, "284.33333");
}

TEST_F(SizePointDesigns, FinalAnalysisTimeKeepsTheEarlierTimes)
{
    const auto found = key("analysis_times");
    ASSERT_TRUE(std::holds_alternative<SizeKey>(found));
    const auto design = size_point_design(reading_.contents, std::get<SizeKey>(found), 6.25);
    ASSERT_TRUE(design);
    EXPECT_EQ(design->value, "1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 6.25");
    // 4 comes before the eighth time, 4.5, so no design is given.
    EXPECT_FALSE(size_point_design(reading_.contents, std::get<SizeKey>(found), 4)); // before the 8th time
}

// The last value of a list is searched with the earlier ones held as the
// field reads them (commas or blanks between them), written back with ", "
// (twelve counts of four digits fit the field's 240 characters so: they
// were written with "," when a list held 60).
TEST_F(SizePointDesigns, LastValueOfAListKeepsTheEarlierValues)
{
    const std::string twelve_times = "num_analyses = '12'\nanalysis_times = '1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12'";
    // Case 3 fails because 160 is not above the 160 before it, and case 4 because 901 exceeds the
    // 900 subjects. Case 5 raises the rate to 2000, so 6000 subjects allow a last count of 6000.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> changes;
        std::string options;
        const char* key;
        double value;
        const char* text; // none: no design has the value
    } cases[] = {
        {"times apart by blanks",
         {{"'1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5'", "'1 1.5,2, 2.5  3, 3.5, 4, 4.5, 5'"}},
         "",
         "analysis_times",
         6.25,
         "1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 6.25"},
        {"counts",
         {},
         "analysis_events = '20 40,60, 80, 100, 120, 140, 160 180'",
         "analysis_events",
         247,
         "20, 40, 60, 80, 100, 120, 140, 160, 247"},
        {"count not above the one before",
         {},
         "analysis_events = '20, 40, 60, 80, 100, 120, 140, 160, 180'",
         "analysis_events",
         160,
         nullptr},
        {"count above the subjects",
         {},
         "analysis_events = '20, 40, 60, 80, 100, 120, 140, 160, 180'",
         "analysis_events",
         901,
         nullptr},
        {"twelve counts of four digits",
         {{"num_analyses = '9'\nanalysis_times = '1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5'", twelve_times},
          {"accrual_rate = '300'", "accrual_rate = '2000'"}},
         "analysis_events = '1000,1100,1200,1300,1400,1500,1600,1700,1800,1900,2000,2100'",
         "analysis_events",
         6000,
         "1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000, 6000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloads for every case, putting the options in a [design_options] section.
        load(c.changes, c.options.empty() ? "" : "\n[design_options]\n" + c.options + "\n");
        const auto found = key(c.key);
        ASSERT_TRUE(std::holds_alternative<SizeKey>(found)) << std::get<std::string>(found);
        const auto design = size_point_design(reading_.contents, std::get<SizeKey>(found), c.value);
        if (c.text == nullptr) {
            EXPECT_FALSE(design) << design->value;
            continue;
        }
        ASSERT_TRUE(design);
        EXPECT_EQ(design->value, c.text);
        // Reads the last analysis at index num_analyses of the loaded design's arrays.
        const float last = c.key == std::string("analysis_events")
                               ? design->design.analysis_events[static_cast<std::size_t>(design->design.num_analyses)]
                               : design->design.analysis_times[static_cast<std::size_t>(design->design.num_analyses)];
        // The stored value is a float, so it is compared with the case's value cast to float.
        EXPECT_EQ(last, static_cast<float>(c.value));
    }
}

// Event counts are searched only where the analyses are at numbers of
// events, analysis times only where they are not.
TEST_F(SizePointDesigns, CountsAndTimesAreSearchedOnlyWhereTheDesignReadsThem)
{
    const auto calendar = key("analysis_events");
    // The default design has no analysis_events, so searching them is refused with guidance.
    ASSERT_TRUE(std::holds_alternative<std::string>(calendar));
    EXPECT_EQ(std::get<std::string>(calendar),
              "--over analysis_events: the analyses are at analysis_times, not at numbers of events; give "
              "analysis_events in [design_options] to search over the count of the last analysis");
    load({}, "\n[design_options]\nanalysis_events = '20, 40, 60, 80, 100, 120, 140, 160, 180'\n");
    // The name may carry its section prefix.
    const auto events = key("design_options.analysis_events");
    ASSERT_TRUE(std::holds_alternative<SizeKey>(events));
    EXPECT_EQ(std::get<SizeKey>(events).quantity, SizeQuantity::final_events);
    // Once counts are given, analysis times can no longer be searched.
    EXPECT_TRUE(std::holds_alternative<std::string>(key("analysis_times")));
}

TEST_F(SizePointDesigns, KeysThatDoNotRaiseThePowerAreRefusedByName)
{
    // Each of these names is refused, and the message begins with its own name.
    for (const char* name : {"num_simulations", "seed", "type1_error", "haybittle_b", "method"}) {
        const auto found = key(name);
        ASSERT_TRUE(std::holds_alternative<std::string>(found)) << name;
        EXPECT_EQ(std::get<std::string>(found).rfind(std::string("--over ") + name + ": the power does not rise", 0),
                  0u);
    }
    // An unknown name also returns a message rather than a key.
    EXPECT_TRUE(std::holds_alternative<std::string>(key("no_such_key")));
}

} // namespace
} // namespace trialsim
