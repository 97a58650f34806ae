// The progress line that run, sweep and size rewrite on a terminal while they
// simulate: whatever way the command ends (done, a point refused part-way, a
// target not reached), the line is finished or cleared, and every message on
// standard error stands on a line of its own. Standard error is rendered as
// a terminal shows it ('\r' returns to the line's start and text overwrites).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "batch/command.h"

namespace trialsim::batch {
namespace {

using testing_support::Outcome;

// The terminal's lines (trailing blanks dropped) and where the cursor ends.
struct Screen {
    std::vector<std::string> lines{""};
    std::size_t column = 0;
};

Screen render(const std::string& text)
{
    Screen screen;
    for (const char c : text) {
        if (c == '\r') {
            screen.column = 0;
        } else if (c == '\n') {
            screen.lines.emplace_back();
            screen.column = 0;
        } else {
            std::string& line = screen.lines.back();
            if (screen.column < line.size())
                line[screen.column] = c;
            else
                line += c;
            ++screen.column;
        }
    }
    for (std::string& line : screen.lines) line.erase(line.find_last_not_of(' ') + 1);
    return screen;
}

struct ProgressCase {
    const char* name;
    std::vector<std::string> args; // "@" the design file: the default design (100 replicates) with `changes`
    int status;
    std::string message; // the start of a line on standard error that must stand alone; empty: none
    testing_support::TextChanges changes = {};
};

// Control events slow, treatment events fast: a control subject who drops in
// at 7 would need a treatment event time that the inversion never gives, so
// the run refuses a point whose dropin_times is 7 (at 0 it runs).
const testing_support::TextChanges unending_crossover{
    {"baseline_intervals = '2'", "baseline_intervals = '1'"},
    {"baseline_cutpoints = '5, 8'", "baseline_cutpoints = '8'"},
    {"baseline_survival = '0.5, 0'", "baseline_survival = '0.9'"},
    {"alt_intervals = '3'", "alt_intervals = '1'"},
    {"alt_cutpoints = '1, 3, 8'", "alt_cutpoints = '1'"},
    {"alt_survival = '0.9, 0.7, 0'", "alt_survival = '0.01'"},
    {"dropin_points = '5'", "dropin_points = '1'"},
    {"dropin_times = '0, 1, 2, 3, 4'", "dropin_times = '2'"},
    {"dropin_rates = '0.03, 0.03, 0.03, 0.03, 0.03'", "dropin_rates = '1'"},
};

class ProgressLineEnd : public testing_support::DesignFileFixture,
                        public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressLineEnd, LeavesTheCursorOnAClearLine)
{
    const std::string design = default_design_with(GetParam().changes);
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args)
        if (arg == "@") arg = design;
    const Outcome outcome = testing_support::batch(args, true);
    EXPECT_EQ(outcome.status, GetParam().status) << outcome.err;
    ASSERT_NE(outcome.err.find('\r'), std::string::npos) << "no progress was shown";

    const Screen screen = render(outcome.err);
    EXPECT_EQ(screen.column, 0u) << outcome.err;
    EXPECT_EQ(screen.lines.back(), "") << outcome.err;
    if (!GetParam().message.empty()) {
        const std::string& message = GetParam().message;
        EXPECT_TRUE(std::any_of(screen.lines.begin(), screen.lines.end(),
                                [&](const std::string& line) { return line.starts_with(message); }))
            << "no line starts with \"" << message << "\" in:\n"
            << outcome.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressLineEnd,
    ::testing::Values(ProgressCase{"RunDone", {"run", "@"}, exit_ok, ""},
                      ProgressCase{"SweepDone", {"sweep", "@", "--vary", "accrual_rate=200|300"}, exit_ok, ""},
                      // Point 1 is simulated, point 2 is refused by the run: the line
                      // stops after point 1, unfinished, and the refusal follows.
                      ProgressCase{"SweepRefusedPartWay",
                                   {"sweep", "@", "--vary", "dropin_times=0|7"},
                                   exit_refused,
                                   "trialsim-batch sweep: point 2 (dropin_times=7) is not simulated: ",
                                   unending_crossover},
                      // The files are written after the simulation: a full disk fails there.
                      ProgressCase{"RunWriteFails",
                                   {"run", "@", "--output", "/dev/full"},
                                   exit_write_failed,
                                   "trialsim-batch run: --output /dev/full: No space left on device"},
                      ProgressCase{"SweepWriteFails",
                                   {"sweep", "@", "--vary", "accrual_rate=200|300", "--csv", "/dev/full"},
                                   exit_write_failed,
                                   "trialsim-batch sweep: --csv /dev/full: No space left on device"},
                      ProgressCase{"SizeWriteFails",
                                   {"size", "@", "--target-power", "0.5", "--max", "400", "--json", "/dev/full"},
                                   exit_write_failed,
                                   "trialsim-batch size: --json /dev/full: No space left on device"},
                      ProgressCase{"SizeDone", {"size", "@", "--target-power", "0.5", "--max", "400"}, exit_ok, ""},
                      ProgressCase{"SizeFallsShort",
                                   {"size", "@", "--target-power", "0.99", "--over", "accrual_period", "--max", "0.5"},
                                   exit_refused,
                                   ""}),
    [](const auto& test) { return test.param.name; });

} // namespace
} // namespace trialsim::batch
