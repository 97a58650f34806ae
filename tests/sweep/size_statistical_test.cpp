// The sample-size search against the world and against itself: slow (tens of
// thousands of simulated trials per search), so labelled statistical.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "batch/batch_fixture.h"
#include "batch/command.h"

namespace trialsim::batch {
namespace {

using testing_support::batch;
using testing_support::TextChanges;

// A fixed design of one analysis at 2 years, accrual over 1 year, exponential
// control survival with a median of 1 year (2^-10 at 10 years), hazard ratio
// 0.7, no censoring and no crossover: the proportional-hazards setting of
// Schoenfeld's formula, searched over the accrual rate (the sample size).
class SizeAgainstTheWorld : public testing_support::DesignFileFixture {
protected:
    std::string proportional_hazards_design(int sides, int simulations, int seed) const
    {
        TextChanges changes{
            {"num_analyses = '9'", "num_analyses = '1'"},
            {"analysis_times = '1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5'", "analysis_times = '2'"},
            {"accrual_period = '3'", "accrual_period = '1'"},
            {"accrual_rate = '300'", "accrual_rate = '400'"},
            {"num_sides = '2'", "num_sides = '" + std::to_string(sides) + "'"},
            {"seed = '666'", "seed = '" + std::to_string(seed) + "'"},
            {"num_simulations = '100'", "num_simulations = '" + std::to_string(simulations) + "'"},
            {"method = 2", "method = 1"},
            {"error_spending = ''", "error_spending = '0.05'"},
        };
        const TextChanges curves = testing_support::exponential_logrank_changes("1", "10", "0.0009765625", "0.7");
        changes.insert(changes.end(), curves.begin(), curves.end());
        return default_design_with(changes);
    }

    nlohmann::json size(const std::string& design, double target)
    {
        const std::string json = (directory() / "size.json").string();
        const auto outcome =
            batch({"size", design, "--target-power", std::to_string(target), "--threads", "1", "--json", json});
        EXPECT_EQ(outcome.status, exit_ok) << outcome.err;
        return nlohmann::json::parse(read_file(json));
    }
};

// The events at the answer against Schoenfeld's formula, 4 (z_alpha + z_beta)^2 / ln(0.7)^2,
// and rpact 4.x, whose fixed design gives the same events:
//   library(rpact)
//   getSampleSizeSurvival(alpha = 0.05, sided = S, beta = B, lambda2 = log(2), hazardRatio = 0.7,
//                         accrualTime = c(0, 1), followUpTime = 1)$maxNumberOfEvents
// (maxNumberOfSubjects: 337.60, 467.64, 428.60, 573.77). Tolerance 3%; the
// search's own 95% interval is about 1.2% either side with 4000 simulations per point.
TEST_F(SizeAgainstTheWorld, EventsAtTheAnswerAreSchoenfeldsAndRpacts)
{
    const struct {
        int sides;
        double power;
        double rpact_events;
        double schoenfeld_events;
    } cases[] = {
        {1, 0.8, 194.394035, 194.394035},
        {1, 0.9, 269.267356, 269.267356},
        {2, 0.8, 246.787105, 246.787105},
        {2, 0.9, 330.377914, 330.377914},
    };
    for (const auto& world : cases) {
        const nlohmann::json found = size(proportional_hazards_design(world.sides, 4000, 666), world.power);
        ASSERT_EQ(found["status"], "found");
        const double events = found["expected_events_at_stop"].get<double>();
        EXPECT_NEAR(events / world.rpact_events, 1, 0.03) << world.sides << " sides, power " << world.power;
        EXPECT_NEAR(events / world.schoenfeld_events, 1, 0.03) << world.sides << " sides, power " << world.power;
        const double answer = found["answer"]["value"].get<double>();
        const double half_width =
            (found["interval"]["upper"]["value"].get<double>() - found["interval"]["lower"]["value"].get<double>()) / 2;
        // Narrower than the tolerance, so that meeting it is no matter of luck.
        EXPECT_LT(half_width / answer, 0.015) << world.sides << " sides, power " << world.power;
        RecordProperty("events_" + std::to_string(world.sides) + "_sided_" + std::to_string(world.power),
                       std::to_string(events));
    }
}

// The same design with its one analysis at a number of events, searched over
// that count: the answer is itself the events of Schoenfeld's formula (and of
// rpact's maxNumberOfEvents above, which does not depend on the accrual). Two
// sides at 0.05 are one side at 0.025, as the check asks:
// 4 (1.959964 + 0.841621)^2 / ln(0.7)^2 = 246.8 for 80% power, 330.4 for 90%.
// Tolerance 3%, as for the sample size: the formula is an approximation
// (Freedman's gives 2% more events), and the search's own interval is about
// 1% either side with 4000 simulations per point.
TEST_F(SizeAgainstTheWorld, LastEventCountIsSchoenfeldsAndRpacts)
{
    const std::string design = write_file("events.toml", read_file(proportional_hazards_design(2, 4000, 666)) +
                                                             "\n[design_options]\nanalysis_events = '200'\n");
    for (const auto& [power, schoenfeld_events] : {std::pair{0.8, 246.787105}, {0.9, 330.377914}}) {
        const std::string json = (directory() / "events.json").string();
        const auto outcome = batch({"size", design, "--target-power", std::to_string(power), "--over",
                                    "analysis_events", "--threads", "1", "--json", json});
        ASSERT_EQ(outcome.status, exit_ok) << outcome.err << outcome.out;
        const nlohmann::json found = nlohmann::json::parse(read_file(json));
        ASSERT_EQ(found["status"], "found");
        const double answer = found["answer"]["value"].get<double>();
        EXPECT_EQ(answer, std::floor(answer));
        EXPECT_NEAR(answer / schoenfeld_events, 1, 0.03) << "power " << power;
        const double half_width =
            (found["interval"]["upper"]["value"].get<double>() - found["interval"]["lower"]["value"].get<double>()) / 2;
        EXPECT_LT(half_width / answer, 0.015) << "power " << power;
        RecordProperty("last_count_for_power_" + std::to_string(power), std::to_string(answer));
    }
}

// Sixteen searches from seeds a million apart (each search's points take
// seeds a thousand apart, so no two searches share a stream): about 95% of
// their intervals hold the answer of a long search, and the answers spread as
// their intervals say.
TEST_F(SizeAgainstTheWorld, AnswersOfOtherSeedsLieWithinTheReportedInterval)
{
    // trialsim-batch size --target-power 0.8 on this design with 2 sides, seed
    // 666 and 40000 simulations per point: the fit crosses 0.8 at 429.4
    // subjects, 95% interval 428 to 431 (its events, 247.6, are Schoenfeld's 246.8 + 0.3%).
    const double long_search = 429.4;
    const int searches = 16;
    int covered = 0;
    double sum = 0, sum_squares = 0, half_widths = 0;
    for (int s = 1; s <= searches; ++s) {
        const nlohmann::json found = size(proportional_hazards_design(2, 200, s * 1000000), 0.8);
        ASSERT_EQ(found["status"], "found") << s;
        const double answer = found["answer"]["value"].get<double>();
        const double lower = found["interval"]["lower"]["value"].get<double>();
        const double upper = found["interval"]["upper"]["value"].get<double>();
        covered += lower <= long_search && long_search <= upper ? 1 : 0;
        sum += answer;
        sum_squares += answer * answer;
        half_widths += (upper - lower) / 2;
    }
    // Binomial(16, 0.95) is at least 13 with probability 0.993.
    RecordProperty("covered", covered);
    EXPECT_GE(covered, 13);
    const double mean = sum / searches;
    const double spread = std::sqrt((sum_squares - searches * mean * mean) / (searches - 1));
    // With 15 degrees of freedom the ratio of a sample standard deviation to the
    // true one lies between 0.55 and 1.5 with probability above 0.99.
    const double ratio = spread / (half_widths / searches / 1.96);
    RecordProperty("mean_answer", std::to_string(mean));
    RecordProperty("spread_to_reported", std::to_string(ratio));
    EXPECT_GT(ratio, 0.55);
    EXPECT_LT(ratio, 1.5);
}

} // namespace
} // namespace trialsim::batch
