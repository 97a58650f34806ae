// Analyses at numbers of events as design options: what OK of the options
// stores, what it refuses with which reason, and when the stored counts no
// longer fit a design whose other categories were confirmed again.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "design/entry_acceptance.h"
#include "option_texts.h"
#include "design/event_analyses.h"
#include "design/trial_design.h"

namespace trialsim {
namespace {

using testing_support::accept_options;

// Three analyses and 500 subjects (2 years at 250 a year).
TrialDesign three_analyses()
{
    // A fresh TrialDesign is changed only in the three fields below; the tests rely on the rest
    // staying at its defaults.
    TrialDesign design;
    design.num_analyses = 3;
    design.accrual_period = 2.0f;
    // The 500 subjects come from accrual_period × accrual_rate, 2 × 250, and the refusal of 501
    // events below rests on that product.
    design.accrual_rate = 250.0f;
    return design;
}

TEST(EventAnalyses, StoreTheCountsAndLatestTimes)
{
    TrialDesign design = three_analyses();
    // An empty Acceptance means the options were taken. Both texts are read in the same OK, so the
    // latest times are checked against the counts given with them.
    ASSERT_FALSE(accept_options({{"analysis_events", "100, 200, 300"}, {"latest_analysis_times", "2 3.5 6"}}, design));
    EXPECT_EQ(design.event_driven, 1);
    // Counts are stored from index 1, so for three analyses [1] holds the first count and [3] the
    // last.
    EXPECT_EQ(design.analysis_events[1], 100.0f);
    EXPECT_EQ(design.analysis_events[3], 300.0f);
    EXPECT_EQ(design.latest_times_given, 1);
    EXPECT_EQ(design.latest_analysis_times[2], 3.5f);
    // Besides the parsed numbers, the typed text is kept as entered, commas and blanks included.
    EXPECT_EQ(design.analysis_events_text.text(), "100, 200, 300");
    // Three counts match three analyses, and 500 subjects is at least the last count of 300, so
    // the stored counts fit.
    EXPECT_TRUE(event_analyses_fit(design, 500));
}

TEST(EventAnalyses, LeftEmptyTheAnalysesAreAtTheirTimesAgain)
{
    TrialDesign design = three_analyses();
    ASSERT_FALSE(accept_options({{"analysis_events", "100, 200, 300"}, {"latest_analysis_times", "2, 3, 6"}}, design));
    // With no texts, OptionTexts reads every key as blank. Confirming again then clears the
    // event-driven and latest-time flags set by the first OK.
    ASSERT_FALSE(accept_options({}, design));
    EXPECT_EQ(design.event_driven, 0);
    EXPECT_EQ(design.latest_times_given, 0);
    // Once event_driven is cleared the counts no longer matter, so even a single subject, far
    // below the former 300, fits.
    EXPECT_TRUE(event_analyses_fit(design, 1));
}

// Each row holds the texts typed by key name, the name of the key expected to be refused and the
// exact reason expected.
struct RefusedCase {
    std::map<std::string, std::string> texts;
    const char* key;
    const char* reason;
};

class EventAnalysesRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(EventAnalysesRefused, NameTheKeyAndTheReasonAndLeaveTheTimesInUse)
{
    const RefusedCase& c = GetParam();
    TrialDesign design = three_analyses();
    const Acceptance refused = accept_options(c.texts, design);
    // A refusal is a non-empty Acceptance whose key points at the offending DesignKey.
    ASSERT_TRUE(refused);
    ASSERT_NE(refused->key, nullptr);
    EXPECT_EQ(refused->key->name, c.key);
    EXPECT_EQ(refused->reason, c.reason);
    EXPECT_EQ(design.options_complete, 1) << "the options stay as they were";
    // event_driven is checked only when the counts themselves were refused, because a refused
    // latest-time list comes after counts that were valid.
    if (std::string_view(c.key) == "analysis_events") {
        EXPECT_EQ(design.event_driven, 0);
    }
    EXPECT_EQ(design.latest_times_given, 0);
}

// These reasons are shared by several rows below, so each is compared as one exact string.
constexpr const char* increase = "event counts must increase";
constexpr const char* whole = "event counts must be whole numbers of at least 1";
constexpr const char* one_count = "give one event count per analysis";
constexpr const char* one_time = "give one latest time per analysis";
constexpr const char* later = "latest times must increase";

INSTANTIATE_TEST_SUITE_P(
    Texts, EventAnalysesRefused,
    testing::Values(RefusedCase{{{"analysis_events", "100, 100, 300"}}, "analysis_events", increase},
                    RefusedCase{{{"analysis_events", "300, 200, 100"}}, "analysis_events", increase},
                    RefusedCase{{{"analysis_events", "0, 100, 200"}}, "analysis_events", whole},
                    RefusedCase{{{"analysis_events", "-5, 100, 200"}}, "analysis_events", whole},
                    RefusedCase{{{"analysis_events", "100.5, 200, 300"}}, "analysis_events", whole},
                    RefusedCase{{{"analysis_events", "100, 200, 501"}},
                                "analysis_events",
                                "event counts must be at most the number of subjects"},
                    RefusedCase{{{"analysis_events", "100, 200"}}, "analysis_events", one_count},
                    RefusedCase{{{"analysis_events", "100, 200, 300, 400"}}, "analysis_events", one_count},
                    RefusedCase{{{"analysis_events", "100, x, 300"}}, "analysis_events", "not a list of numbers"},
                    RefusedCase{{{"analysis_events", "100, 200, 300"}, {"latest_analysis_times", "2, 2, 6"}},
                                "latest_analysis_times",
                                later},
                    RefusedCase{{{"analysis_events", "100, 200, 300"}, {"latest_analysis_times", "3, 2, 6"}},
                                "latest_analysis_times",
                                later},
                    RefusedCase{{{"analysis_events", "100, 200, 300"}, {"latest_analysis_times", "0, 2, 6"}},
                                "latest_analysis_times",
                                "latest times must be above 0"},
                    RefusedCase{{{"analysis_events", "100, 200, 300"}, {"latest_analysis_times", "1, 2, 2000"}},
                                "latest_analysis_times",
                                "latest times must be at most 1000 years"},
                    RefusedCase{{{"analysis_events", "100, 200, 300"}, {"latest_analysis_times", "2, 3"}},
                                "latest_analysis_times",
                                one_time},
                    RefusedCase{{{"latest_analysis_times", "2, 3, 6"}},
                                "latest_analysis_times",
                                "latest times need event counts (analysis_events)"}));

// The interim analysis category confirmed again after the options: the run
// refuses counts that no longer match the analyses or the subjects.
TEST(EventAnalysesFit, FailWhenTheAnalysesOrSubjectsChange)
{
    TrialDesign design = three_analyses();
    ASSERT_FALSE(accept_options({{"analysis_events", "100, 200, 300"}, {"latest_analysis_times", "2, 3, 6"}}, design));
    // 300 subjects equals the last count and still fits, while 299 falls one short.
    EXPECT_TRUE(event_analyses_fit(design, 300));
    EXPECT_FALSE(event_analyses_fit(design, 299)) << "fewer subjects than the last count";
    // Copies keep the counts stored for three analyses. Changing num_analyses to 4 or to 2 alone
    // makes them refuse to fit, even with 500 subjects.
    TrialDesign more_analyses = design;
    more_analyses.num_analyses = 4;
    EXPECT_FALSE(event_analyses_fit(more_analyses, 500));
    TrialDesign fewer_analyses = design;
    fewer_analyses.num_analyses = 2;
    EXPECT_FALSE(event_analyses_fit(fewer_analyses, 500));
}

} // namespace
} // namespace trialsim
