// The information scale of a design is that of its curves, however they are
// written: the same exponential control curve as one interval to 10 years
// and as seven uneven ones gives the same null variances, boundaries and
// results; the earlier program's average-density integral, kept as the
// option null_variance = "average density", does not.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"

namespace trialsim::batch {
namespace {

using testing_support::batch;
using testing_support::Outcome;
using testing_support::TextChanges;

// Lines of `text` that start with `prefix`, with the line after each.
std::vector<std::string> lines_after(const std::string& text, const std::string& prefix)
{
    std::istringstream lines(text);
    std::vector<std::string> found;
    bool take_next = false;
    for (std::string line; std::getline(lines, line);) {
        if (take_next) found.push_back(line);
        take_next = line.rfind(prefix, 0) == 0;
    }
    return found;
}

class InformationScale : public testing_support::DesignFileFixture {
protected:
    // 600 subjects over a year, exponential control survival with a median of
    // 1 year cut at `cutpoints`, hazard ratio 0.7, no censoring or crossover,
    // O'Brien-Fleming-type spending of 0.05 two-sided at 150, 250 and 350
    // events.
    std::string event_design(const std::vector<double>& cutpoints, const std::string& options = "") const
    {
        std::string x;
        std::string s;
        for (const double c : cutpoints) {
            char text[32];
            std::snprintf(text, sizeof text, "%s%g", x.empty() ? "" : ", ", c);
            x += text;
            std::snprintf(text, sizeof text, "%s%.7g", s.empty() ? "" : ", ", std::exp2(-c));
            s += text;
        }
        TextChanges changes{
            {"num_simulations = '100'", "num_simulations = '200'"},
            {"num_analyses = '9'", "num_analyses = '3'"},
            {"analysis_times = '1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5'", "analysis_times = '2, 3, 4'"},
            {"accrual_period = '3'", "accrual_period = '1'"},
            {"accrual_rate = '300'", "accrual_rate = '600'"},
            {"use_function = 4", "use_function = 1"},
        };
        const TextChanges curves =
            testing_support::exponential_logrank_changes(std::to_string(cutpoints.size()), x, s, "0.7");
        changes.insert(changes.end(), curves.begin(), curves.end());
        const std::string path = default_design_with(changes);
        return write_file("cut" + std::to_string(cutpoints.size()) + (options.empty() ? "" : "_option") + ".toml",
                          read_file(path) + "\n[design_options]\nanalysis_events = '150, 250, 350'\n" + options);
    }
};

TEST_F(InformationScale, IsTheSameHoweverTheControlCurveIsCut)
{
    const Outcome one = batch({"run", event_design({10}), "--threads", "1"});
    const Outcome seven = batch({"run", event_design({0.5, 1, 2, 3, 4, 6, 10}), "--threads", "1"});
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(seven.status, 0) << seven.err;
    // Without censoring the logrank's null variance at a count is a quarter of it.
    const std::string heading = "The variances of the  1st statistic under the null are:";
    EXPECT_EQ(lines_after(one.out, heading), std::vector<std::string>{"  37.50    62.50    87.50"});
    EXPECT_EQ(lines_after(seven.out, heading), lines_after(one.out, heading));
    EXPECT_EQ(lines_after(seven.out, "---------Result of the 1st statistic:"),
              lines_after(one.out, "---------Result of the 1st statistic:"));
}

// The earlier program's integral reads one interval to 10 years as a straight
// line from 1 to 2^-10, a density of about 0.1 where the curve's is 0.69 at
// the start, and so a fifth of the information: the trial cannot stop early.
TEST_F(InformationScale, AverageDensityKeepsTheEarlierNumbersOfACoarseCurve)
{
    const Outcome one = batch({"run", event_design({10}, "null_variance = 'average density'\n"), "--threads", "1"});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(lines_after(one.out, "The variances of the  1st statistic under the null are:"),
              std::vector<std::string>{"   6.64    12.08    19.36"});
    EXPECT_EQ(one.out.find("The observed information of statistic"), std::string::npos)
        << "the earlier program's report has no such line";
    EXPECT_NE(one.err.find("statistic 1: the mean observed information at the last analysis, "), std::string::npos)
        << "standard error still says the scale is off";
}

} // namespace
} // namespace trialsim::batch
