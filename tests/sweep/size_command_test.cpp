#include <gtest/gtest.h>

#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "batch/batch_fixture.h"
#include "batch/command.h"

namespace trialsim::batch
{
namespace
{

using testing_support::batch;
using testing_support::Outcome;

class SizeCommand : public testing_support::DesignFileFixture
{
  protected:
    // The power of statistic 1 and the sample size that `run` gives at this accrual rate.
    std::pair<double, int> run_at(const std::string& rate)
    {
        const std::string design =
            default_design_with("accrual_rate = '300'", "accrual_rate = '" + rate + "'");
        const std::string json = (directory_ / "r.json").string();
        const Outcome run = batch({"run", design, "--json", json});
        EXPECT_EQ(run.status, exit_ok) << run.err;
        const auto results = nlohmann::json::parse(read_file(json));
        return {results["statistics"][0]["power"].get<double>(), results["sample_size"].get<int>()};
    }
};

// The chosen size reaches the target and the next smaller does not, each
// checked by a separate run of its design.
TEST_F(SizeCommand, DefaultDesignChoiceIsCheckedByRuns)
{
    const std::string design = write_file("d.toml", batch({"default"}).out);
    const Outcome outcome = batch({"size", design, "--target-power", "0.8", "--threads", "2"});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    std::smatch chosen;
    ASSERT_TRUE(std::regex_search(outcome.out, chosen,
                                  std::regex("^Sample size ([0-9]+) subjects \\(accrual_rate ([0-9.]+), "
                                             "accrual_period 3\\): power of statistic 1 = ([0-9.]+) ± ")))
        << outcome.out;
    std::smatch smaller;
    ASSERT_TRUE(std::regex_search(outcome.out, smaller,
                                  std::regex("next smaller: ([0-9]+) subjects \\(accrual_rate ([0-9.]+),")))
        << outcome.out;
    const auto [power, size] = run_at(chosen[2]);
    EXPECT_EQ(size, std::stoi(chosen[1]));
    EXPECT_GE(power, 0.8);
    EXPECT_EQ(power, std::stod(chosen[3]));
    const auto [smaller_power, smaller_size] = run_at(smaller[2]);
    EXPECT_EQ(smaller_size, size - 1);
    EXPECT_LT(smaller_power, 0.8);
}

TEST_F(SizeCommand, UnreachableTargetIsSaidPlainly)
{
    const std::string design = default_design_with("num_simulations = '100'", "num_simulations = '20'");
    const Outcome outcome =
        batch({"size", design, "--target-power", "0.95", "--over", "accrual_period", "--max", "0.5"});
    EXPECT_EQ(outcome.status, exit_refused);
    EXPECT_EQ(
        outcome.out.rfind("No sample size up to 150 subjects (accrual_period 0.5, accrual_rate 300) reaches "
                          "power 0.95 for statistic 1: its power there is 0.65 ± ",
                          0),
        0u)
        << outcome.out;
    EXPECT_EQ(outcome.out.find("Sample size"), std::string::npos);
}

} // namespace
} // namespace trialsim::batch
