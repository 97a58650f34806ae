/*
 * Runs the bounds command end to end and checks its printed boundary table against reference
 * boundaries, against reference::last_boundary and against the engine's own update_boundaries and
 * settle_siegmund_b. run() puts the subcommand first, and rows_of() turns each printed row into a
 * Row, so numbers are compared with tolerances while cumulative error stays text because it can be
 * a dash. Parameterised tables cover small values that the command replaces as a design would,
 * with a note on standard error. They also cover bad input, which must fail with exit_bad_input,
 * no output and one line on standard error.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "batch/command.h"
#include "boundaries/boundary_update.h"
#include "boundaries/reference_boundary.h"
#include "boundaries/use_functions.h"
#include "engine/boundary_preparation.h"
#include "engine/run_messages.h"
#include "report/diagnostics.h"

namespace trialsim::batch {
namespace {

using testing_support::Outcome;

// The command as main() runs it, on string streams.
Outcome run(const std::vector<std::string>& args)
{
    // Each test passes only the command's own options; the bounds subcommand name goes first.
    std::vector<std::string> command{"bounds"};
    command.insert(command.end(), args.begin(), args.end());
    return testing_support::batch(command);
}

struct Row {
    int k = 0;
    double information = 0, fraction = 0, boundary = 0;
    // This is text, not a number: it reads "-" where no error is spent, and tests compare its
    // exact form, such as 0.05.
    std::string cumulative_error;
};

// The rows after the header line.
std::vector<Row> rows_of(const std::string& out)
{
    std::istringstream lines(out);
    std::string line;
    // Drops the header; each later line must read as five fields, or the test fails naming that
    // line.
    std::getline(lines, line);
    std::vector<Row> rows;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Row row;
        fields >> row.k >> row.information >> row.fraction >> row.cumulative_error >> row.boundary;
        EXPECT_FALSE(fields.fail()) << line;
        rows.push_back(row);
    }
    return rows;
}

int line_count(const std::string& text)
{
    int count = 0;
    // Counts newline characters, so BadInput's one-line check needs exactly one terminated line,
    // and an empty stream counts as none.
    for (const char c : text) count += c == '\n' ? 1 : 0;
    return count;
}

struct RpactCase {
    const char* use_function;
    // The expected boundaries at analyses 1 to 5, in order.
    std::array<double, 5> boundaries;
};

class RpactReference : public ::testing::TestWithParam<RpactCase> {};

// rpact 3.3.4: getDesignGroupSequential(kMax = 5, alpha = 0.025, sided = 1,
// typeOfDesign = "asUser", informationRates = (1:5) / 5, userAlphaSpending =
// half the two-sided use function), i.e. the O'Brien-Fleming use function
// 2 - 2 Phi(z_0.025 / sqrt(t)) and the Pocock use function 0.05 ln(1 + (e - 1) t)
// of the two-sided alpha 0.05, half on each side. 0.01 is the agreement that
// the 12-node rule and the 0.005 search allow; measured: 8.3e-4 (O'Brien-
// Fleming, first look) and 5.3e-5 (Pocock).
TEST_P(RpactReference, UseFunctionBoundariesAgree)
{
    // Information 1 to 5 gives fractions k/5, and two sides at 0.05 split the error as the
    // references do.
    const Outcome outcome =
        run({"--alpha", "0.05", "--sides", "2", "--info", "1,2,3,4,5", "--use-function", GetParam().use_function});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const std::vector<Row> rows = rows_of(outcome.out);
    ASSERT_EQ(rows.size(), 5u);
    for (int k = 1; k <= 5; ++k) {
        const Row& row = rows[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(row.k, k);
        // Whole-number information is printed and read back exactly, so an exact comparison holds.
        EXPECT_EQ(row.information, k);
        EXPECT_NEAR(row.fraction, k / 5.0, 1e-6);
        EXPECT_NEAR(row.boundary, GetParam().boundaries[static_cast<std::size_t>(k - 1)], 0.01) << "analysis " << k;
    }
    // All of alpha is spent by the last look, printed as 0.05.
    EXPECT_EQ(rows[4].cumulative_error, "0.05");
}

INSTANTIATE_TEST_SUITE_P(ObfAndPocock, RpactReference,
                         ::testing::Values(RpactCase{"obf", {4.3826, 3.0997, 2.5534, 2.2538, 2.0635}},
                                           RpactCase{"pocock", {2.4380, 2.4268, 2.4102, 2.3966, 2.3860}}));

// Information that stops growing before the last look. The first reference
// is rpact 3.3.4 (typeOfDesign = "asUser" with the O'Brien-Fleming use
// function at these fractions, looks 10 and 11, where the boundary is 5.0,
// left out): 2.0685, to the 0.01 of the test above. The second has one
// information throughout: the whole error at one look, z(0.975) = 1.959964.
TEST(BoundsCommand, LastBoundaryHoldsTheErrorWhenInformationStopsGrowing)
{
    struct Case {
        const char* info;
        double last_boundary;
        double tolerance;
    };
    const Case cases[] = {
        {"0.9,3.4,7.3,12.5,18.7,25.8,32.7,38.8,44,55.2,55.24,55.25", 2.0685, 0.01},
        {"3,3,3", 1.959964, 1e-3},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run({"--alpha", "0.05", "--sides", "2", "--info", c.info, "--use-function", "obf"});
        ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
        const std::vector<Row> rows = rows_of(outcome.out);
        ASSERT_FALSE(rows.empty());
        EXPECT_NEAR(rows.back().boundary, c.last_boundary, c.tolerance) << c.info;
        // No look may fall below the one-look boundary z(0.975) = 1.959964; 1.959 leaves room for
        // the six printed decimals.
        for (const Row& row : rows) EXPECT_GE(row.boundary, 1.959) << c.info << ", analysis " << row.k;
    }
}

TEST(BoundsCommand, PrintsWhatTheBoundaryUpdateComputes)
{
    // No --sides is given here, while the rule below sets two, so this test expects the command to
    // take two sides when the option is absent.
    const Outcome outcome = run({"--alpha", "0.05", "--info", "2,3.5,5,8", "--use-function", "siegmund", "--b", "2.9"});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    const std::vector<Row> rows = rows_of(outcome.out);
    ASSERT_EQ(rows.size(), 4u);

    // The same statistic through update_boundaries: variance_max the last
    // value, variance_min half the first.
    BoundaryRule rule;
    rule.method = method_use_function;
    rule.use_function = use_siegmund;
    rule.num_analyses = 4;
    rule.num_statistics = 1;
    rule.type1_error = 0.05f;
    rule.boundary_b = 2.9f;
    rule.num_sides = 2;
    rule.variance_min[1] = 1.0f;
    rule.variance_max[1] = 8.0f;
    BoundaryTables tables{};
    // Arrays are indexed from 1 for statistics and analyses alike; the loop never reads entry 0 of
    // observed_variances.
    tables.observed_variances[1] = {0.0f, 2.0f, 3.5f, 5.0f, 8.0f};
    AnalysisArray cumulative_error{};
    AnalysisArray upper_boundary{};
    NullDiagnostics diagnostics;
    for (int k = 1; k <= 4; ++k) {
        // Called for k = 1 to 4 in turn; each call fills boundary_history[1][k] and
        // cumulative_error[k], which row k is then checked against.
        update_boundaries(k, rule, tables, cumulative_error, upper_boundary, diagnostics);
        const Row& row = rows[static_cast<std::size_t>(k - 1)];
        // Printed with six decimals and seven significant digits.
        EXPECT_NEAR(row.boundary, tables.boundary_history[1][k], 5e-7) << k;
        // The printed error is text; stod reads it back for a numeric comparison.
        EXPECT_NEAR(std::stod(row.cumulative_error), cumulative_error[k], 1e-7) << k;
    }
}

// A zero typed with a sign is a zero: the same table as without it.
TEST(BoundsCommand, NegativeZeroInformationIsZero)
{
    // The = form keeps a value that starts with a dash from being read as an option; the same
    // holds for --info=-1,2 among the bad inputs.
    const Outcome signed_zero = run({"--alpha", "0.05", "--info=-0,1,2", "--use-function", "obf"});
    const Outcome zero = run({"--alpha", "0.05", "--info=0,1,2", "--use-function", "obf"});
    ASSERT_EQ(zero.status, exit_ok) << zero.err;
    EXPECT_EQ(signed_zero.status, exit_ok) << signed_zero.err;
    EXPECT_EQ(signed_zero.out, zero.out);
}

TEST(BoundsCommand, ErrorSpendingUsesTheRunningSums)
{
    // Per-look errors of 0.01, 0.015 and 0.025 give running sums of 0.01, 0.025 and 0.05. With two
    // sides, the first look's 0.01 leaves 0.005 on each side, hence z(0.995).
    const Outcome outcome = run({"--alpha", "0.05", "--info", "1,2,3", "--errors", "0.01,0.015,0.025"});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    const std::vector<Row> rows = rows_of(outcome.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cumulative_error, "0.01");
    EXPECT_EQ(rows[1].cumulative_error, "0.025");
    EXPECT_EQ(rows[2].cumulative_error, "0.05");
    EXPECT_NEAR(rows[0].boundary, 2.5758293, 2e-5); // z(1 - 0.005), single precision
    // Double-precision integration: the method's 1e-4.
    EXPECT_NEAR(rows[1].boundary, reference::last_boundary({1.0 / 3, 2.0 / 3}, {2.5758293, 0.0}, 0.025), 1e-4);
}

// Twelve errors that add up to alpha in decimal come out a unit of single
// precision above it once summed: within the rounding of the sum, they are
// alpha, and the table is printed.
TEST(BoundsCommand, ASludWeiListThatAddsUpToAlphaIsPrinted)
{
    // 0.001 three times, 0.002 five times and 0.003 four times add up to 0.025, the one-sided
    // --alpha, over twelve analyses, the most allowed.
    const Outcome outcome = run({"--alpha", "0.025", "--sides", "1", "--info", "1,2,3,4,5,6,7,8,9,10,11,12", "--errors",
                                 ".001,.001,.001,.002,.002,.002,.002,.002,.003,.003,.003,.003"});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    // Success with every row printed shows the rounded sum was accepted as alpha.
    EXPECT_EQ(rows_of(outcome.out).size(), 12u);
}

TEST(BoundsCommand, HaybittleHoldsBAndSpendsTheRestAtTheEnd)
{
    // --haybittle is given alone, as one of the boundary choices of which exactly one is allowed.
    const Outcome outcome = run({"--alpha", "0.05", "--info", "1,2,3", "--haybittle", "3"});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    const std::vector<Row> rows = rows_of(outcome.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].boundary, 3.0);
    EXPECT_EQ(rows[1].boundary, 3.0);
    EXPECT_EQ(rows[0].cumulative_error, "-");
    EXPECT_EQ(rows[1].cumulative_error, "-");
    EXPECT_EQ(rows[2].cumulative_error, "0.05");
    // The last boundary is the reference's solution with 3 held at fractions 1/3 and 2/3 and the
    // whole 0.05 left to spend.
    EXPECT_NEAR(rows[2].boundary, reference::last_boundary({1.0 / 3, 2.0 / 3, 1.0}, {3.0, 3.0, 0.0}, 0.05), 1e-4);
}

TEST(BoundsCommand, OneSidedAtAlphaIsTwoSidedAtTwiceAlpha)
{
    // One side at 0.025 and two sides at 0.05 put the same error in the upper tail, so the
    // boundaries agree.
    const std::vector<Row> one =
        rows_of(run({"--alpha", "0.025", "--sides", "1", "--info", "1,2,3", "--use-function", "pocock"}).out);
    const std::vector<Row> two =
        rows_of(run({"--alpha", "0.05", "--sides", "2", "--info", "1,2,3", "--use-function", "pocock"}).out);
    ASSERT_EQ(one.size(), 3u);
    ASSERT_EQ(two.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(one[i].boundary, two[i].boundary, 2e-5) << i;
}

TEST(BoundsCommand, TooLittleInformationSaysSoButSucceeds)
{
    // Information 1 and 2 lies under --vmin 10: those looks print boundary 5.0, the last look
    // spends the whole 0.05 at z(0.975), and the line on standard error is matched exactly.
    const Outcome outcome = run({"--alpha", "0.05", "--info", "1,2,3", "--use-function", "linear", "--vmin", "10"});
    ASSERT_EQ(outcome.status, exit_ok);
    const std::vector<Row> rows = rows_of(outcome.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].boundary, 5.0);
    EXPECT_EQ(rows[1].boundary, 5.0);
    EXPECT_NEAR(rows[2].boundary, 1.959964, 2e-5);
    EXPECT_EQ(outcome.err, " The           1   th v0 is too large.\n");
}

// A Siegmund b that is too small is raised as a run raises it, with the
// run's lines on standard error (each written once with its count).
TEST(BoundsCommand, SiegmundBIsRaisedAsARunRaisesIt)
{
    const Outcome outcome = run({"--alpha", "0.05", "--info", "1,2,3", "--use-function", "siegmund", "--b", "1"});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;

    // The run's routine with variance_max 3 and variance_min 1/2.
    struct Counted final : MessageSink {
        // Counts only the b raises and ignores every other run message.
        void message(const RunMessage& message) override
        {
            if (message.kind == RunMessageKind::siegmund_b_increase) ++raises;
        }
        int raises = 0;
    } counted;
    float b = 1.0f;
    // log(3 / 0.5) = log 6, since variance_max is the last information, 3, and variance_min is
    // half the first, 1/2. b is raised in place from 1.
    settle_siegmund_b(b, 0.05f, std::log(3.0f / 0.5f), counted);
    const int raises = counted.raises;
    // More than ten raises of 0.1 each take b from 1 past 2.
    ASSERT_GT(raises, 10);
    // Each of the two lines is written once with its count of repeats, not once per raise.
    EXPECT_EQ(outcome.err, "  The present b is too small. (repeated " + std::to_string(raises) +
                               " times)\n  I will increase b by 0.1. (repeated " + std::to_string(raises) +
                               " times)\n");

    char exact_b[32]; // nine digits give the float back exactly
    std::snprintf(exact_b, sizeof exact_b, "%.9g", static_cast<double>(b));
    // A second run with the settled b needs no raise and prints the same table, which shows the
    // first run printed the table of the raised b.
    const Outcome raised = run({"--alpha", "0.05", "--info", "1,2,3", "--use-function", "siegmund", "--b", exact_b});
    EXPECT_EQ(raised.err, "") << "b = " << b << " needs no raise";
    EXPECT_EQ(raised.out, outcome.out) << "the table of the raised b";
}

TEST(BoundsCommand, TinySiegmundBIsSetToThreeFirst)
{
    // A b of 0.0005 is replaced by 3 before anything else, and the table equals that of --b 3.
    const Outcome outcome = run({"--alpha", "0.05", "--info", "1,2,3", "--use-function", "siegmund", "--b", "0.0005"});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    EXPECT_EQ(outcome.err, "  b is set to 3.\n");
    EXPECT_EQ(outcome.out, run({"--alpha", "0.05", "--info", "1,2,3", "--use-function", "siegmund", "--b", "3"}).out);
}

TEST(BoundsCommand, HaybittleBThatSpendsTooMuchEarlyIsRaisedByTenths)
{
    // Starting from 1, twelve raises of 0.1 give b = 1 + 12 × 0.1 = 2.2, which is held at both
    // early looks.
    const Outcome outcome = run({"--alpha", "0.05", "--info", "1,2,3", "--haybittle", "1"});
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    const std::vector<Row> rows = rows_of(outcome.out);
    ASSERT_EQ(rows.size(), 3u);
    const double b = rows[0].boundary;
    EXPECT_NEAR(b, 2.2, 1e-5);
    // Both early looks print the same held b, so exact equality holds.
    EXPECT_EQ(rows[1].boundary, b);
    EXPECT_EQ(outcome.err, "b is too small.  I will increase b by 0.1 (repeated 12 times)\n");
    EXPECT_NEAR(rows[2].boundary, reference::last_boundary({1.0 / 3, 2.0 / 3, 1.0}, {b, b, 0.0}, 0.05), 1e-4);
}

// What the dialogs make of small values, as a design would have it, said on
// standard error; the table is that of the value taken.
struct NormalisedCase {
    // args is run and compared with same_as, the options that give the value taken; note is the
    // exact text expected ahead of same_as's own standard error.
    std::vector<std::string> args;
    std::vector<std::string> same_as;
    const char* note;
};

class Normalised : public ::testing::TestWithParam<NormalisedCase> {};

TEST_P(Normalised, TakesTheValueADesignTakesAndSaysSo)
{
    const Outcome outcome = run(GetParam().args);
    ASSERT_EQ(outcome.status, exit_ok) << outcome.err;
    const Outcome taken = run(GetParam().same_as);
    EXPECT_EQ(outcome.out, taken.out);
    EXPECT_EQ(outcome.err, std::string(GetParam().note) + taken.err);
}

// Four cases: an alpha of 1e-6 or less becomes 0.05; a Haybittle b of 0.01 or less becomes 3; one
// analysis with --errors spends the whole alpha as linear does; and --vmin 0 is the same as
// leaving the option out, with no note.
INSTANTIATE_TEST_SUITE_P(
    Table, Normalised,
    ::testing::Values(
        NormalisedCase{{"--alpha", "0.0000005", "--info", "1,2,3", "--use-function", "obf"},
                       {"--alpha", "0.05", "--info", "1,2,3", "--use-function", "obf"},
                       "trialsim-batch bounds: --alpha 0.0000005 is taken as 0.05, as a design takes a type I error "
                       "of 1.0E-6 or less\n"},
        NormalisedCase{{"--alpha", "0.05", "--info", "1,2,3", "--haybittle", "0.005"},
                       {"--alpha", "0.05", "--info", "1,2,3", "--haybittle", "3"},
                       "trialsim-batch bounds: --haybittle 0.005 is taken as 3, as a design takes a b of "
                       "0.01 or less\n"},
        NormalisedCase{{"--alpha", "0.05", "--info", "4", "--errors", "0.01"},
                       {"--alpha", "0.05", "--info", "4", "--use-function", "linear"},
                       "trialsim-batch bounds: --errors: with one analysis the whole --alpha is spent at it\n"},
        NormalisedCase{{"--alpha", "0.05", "--info", "1,2,3", "--use-function", "linear", "--vmin", "0"},
                       {"--alpha", "0.05", "--info", "1,2,3", "--use-function", "linear"},
                       ""}));

struct BadCase {
    std::vector<std::string> args;
    const char* message; // a part of the one line on standard error
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, GivesOneLineAndStatusTwo)
{
    const Outcome outcome = run(GetParam().args);
    // Bad input writes nothing to standard output and exits with exit_bad_input, with each case's
    // message inside its one error line.
    EXPECT_EQ(outcome.status, exit_bad_input);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(line_count(outcome.err), 1) << outcome.err;
    EXPECT_NE(outcome.err.find(GetParam().message), std::string::npos) << outcome.err;
}

// nan and 1e99 are refused as numbers just like text; an empty --alpha is rejected naming the
// option; --vmin 0 is allowed but a negative --vmin is not; --b and --haybittle must be positive;
// and --errors must match the analysis count and add up to --alpha.
INSTANTIATE_TEST_SUITE_P(
    Table, BadInput,
    ::testing::Values(
        BadCase{{"--alpha", "abc", "--info", "1,2", "--use-function", "obf"}, "--alpha: \"abc\" is not a number"},
        BadCase{{"--alpha", "1.2.3", "--info", "1,2", "--use-function", "obf"}, "\"1.2.3\" is not a number"},
        BadCase{{"--alpha", "0.05x", "--info", "1,2", "--use-function", "obf"}, "\"0.05x\" is not a number"},
        BadCase{{"--alpha", "nan", "--info", "1,2", "--use-function", "obf"}, "\"nan\" is not a number"},
        BadCase{{"--alpha", "1e99", "--info", "1,2", "--use-function", "obf"}, "\"1e99\" is not a number"},
        BadCase{{"--alpha", "", "--info", "1,2", "--use-function", "obf"}, "--alpha"},
        BadCase{{"--alpha", "0", "--info", "1,2", "--use-function", "obf"}, "not between 0 and 1"},
        BadCase{{"--alpha", "1", "--info", "1,2", "--use-function", "obf"}, "not between 0 and 1"},
        BadCase{{"--alpha", "-0.05", "--info", "1,2", "--use-function", "obf"}, "not between 0 and 1"},
        BadCase{{"--info", "1,2", "--use-function", "obf"}, "--alpha is required"},
        BadCase{{"--alpha", "0.05", "--use-function", "obf"}, "--info is required"},
        BadCase{{"--alpha", "0.05", "--info", "1,x", "--use-function", "obf"}, "--info: \"x\" is not a number"},
        BadCase{{"--alpha", "0.05", "--info", "1,2,", "--use-function", "obf"}, "empty entry"},
        BadCase{{"--alpha", "0.05", "--info=-1,2", "--use-function", "obf"}, "may not be negative"},
        BadCase{{"--alpha", "0.05", "--info", "1,3,2", "--use-function", "obf"}, "may not decrease"},
        BadCase{{"--alpha", "0.05", "--info", "0,0", "--use-function", "obf"}, "last analysis must be positive"},
        BadCase{{"--alpha", "0.05", "--info", "1,2,3,4,5,6,7,8,9,10,11,12,13", "--use-function", "obf"},
                "13 analyses given, at most 12"},
        BadCase{{"--alpha", "0.05", "--sides", "3", "--info", "1,2", "--use-function", "obf"}, "neither 1 nor 2"},
        BadCase{{"--alpha", "0.05", "--sides", "2.5", "--info", "1,2", "--use-function", "obf"}, "not a whole number"},
        BadCase{{"--alpha", "0.05", "--info", "1,2"}, "exactly one of"},
        BadCase{{"--alpha", "0.05", "--info", "1,2", "--use-function", "obf", "--haybittle", "3"}, "exactly one of"},
        BadCase{{"--alpha", "0.05", "--info", "1,2", "--use-function", "cubic"}, "not one of obf, pocock"},
        BadCase{{"--alpha", "0.05", "--info", "1,2", "--use-function", "siegmund"}, "needs --b"},
        BadCase{{"--alpha", "0.05", "--info", "1,2", "--use-function", "siegmund", "--b", "0"},
                "--b: 0 is not positive"},
        BadCase{{"--alpha", "0.05", "--info", "0,2", "--use-function", "siegmund", "--b", "3"}, "positive --vmin"},
        BadCase{{"--alpha", "0.05", "--info", "1,2", "--use-function", "obf", "--b", "3"}, "siegmund only"},
        BadCase{{"--alpha", "0.05", "--info", "1,2", "--use-function", "obf", "--vmin", "-1"},
                "--vmin: -1 is negative"},
        BadCase{{"--alpha", "0.05", "--info", "1,2,3", "--errors", "0.02,0.03"}, "2 errors given for 3 analyses"},
        BadCase{{"--alpha", "0.05", "--info", "1,2", "--errors", "0.01,0.01"}, "add up to 0.02, not --alpha 0.05"},
        BadCase{{"--alpha", "0.05", "--info", "1,2", "--errors", "0.06,-0.01"}, "may not be negative"},
        BadCase{{"--alpha", "0.05", "--info", "1,2", "--haybittle", "three"}, "--haybittle: \"three\" is not a number"},
        BadCase{{"--alpha", "0.05", "--info", "1,2", "--haybittle", "0"}, "--haybittle: 0 is not positive"}));

TEST(BoundsCommand, HelpExplainsEveryOptionAndSucceeds)
{
    const Outcome outcome = run({"--help"});
    EXPECT_EQ(outcome.status, exit_ok);
    // "--b " must appear with its space, so the bare start of a longer word does not count; the
    // list of use-function names must appear whole.
    for (const char* option : {"--alpha", "--sides", "--info", "--use-function", "--b ", "--vmin", "--errors",
                               "--haybittle", "obf|pocock|linear|siegmund"})
        EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
}

TEST(BoundsCommand, UnknownOptionIsBadInput)
{
    // Every other option is valid, so the unknown --bogus alone must cause the failure, with
    // nothing on standard output.
    const Outcome outcome = run({"--alpha", "0.05", "--info", "1,2", "--haybittle", "3", "--bogus"});
    EXPECT_EQ(outcome.status, exit_bad_input);
    EXPECT_EQ(outcome.out, "");
}

} // namespace
} // namespace trialsim::batch
