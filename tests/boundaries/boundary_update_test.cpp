/*
 * Tests update_boundaries, which sets each statistic's boundary for one look under the rule's
 * method (error spending, use function, Haybittle or user). The fixture builds a rule with the
 * O'Brien-Fleming use function, three analyses, one statistic and alpha 0.05. `observe` fills a
 * statistic's observed information, and `update` runs one look and reads back
 * boundary_history[j][k]. The update changes the tables, cumulative_error and upper_boundary in
 * place, so each test calls it in look order 1, 2, 3. Results are checked against direct calls to
 * search_boundary, the double-precision reference, rpact values and exact quantiles.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "boundaries/boundary_search.h"
#include "boundaries/boundary_update.h"
#include "boundaries/reference_boundary.h"
#include "boundaries/sound_boundary.h"
#include "boundaries/use_functions.h"

namespace trialsim {
namespace {

// Entry 0 stays zero and the values fill entries from 1, because the arrays are indexed by look
// number.
AnalysisArray array_of(std::initializer_list<float> values)
{
    AnalysisArray a{};
    int i = 1;
    for (const float v : values) a[i++] = v;
    return a;
}

// The diagnostics as the update notes them, in order.
struct NotedDiagnostics final : DiagnosticSink {
    void note(const Diagnostic& diagnostic) override { noted.push_back(diagnostic); }
    std::vector<Diagnostic> noted;
};

// Takes c by value, so the caller's boundaries stay as they were. Only alpha_cum[k] is set, as in
// the search tests, with two sides; the failure flag is dropped.
float searched(int k, const AnalysisArray& info, float alpha, AnalysisArray c)
{
    AnalysisArray alpha_cum{};
    alpha_cum[k] = alpha;
    int failed = 0;
    search_boundary(k, info, alpha_cum, 2, failed, c);
    return c[k];
}

// One replicate's boundary state, one statistic unless a test adds another.
class BoundaryUpdate : public ::testing::Test {
protected:
    // Information limits are set for statistics 1 and 2, so a test that adds a second statistic
    // only needs to change num_statistics. boundary_b 3 is the value the Haybittle test sees held
    // at interim looks.
    BoundaryUpdate()
    {
        rule.method = method_use_function;
        rule.use_function = use_obrien_fleming;
        rule.num_analyses = 3;
        rule.num_statistics = 1;
        rule.type1_error = 0.05f;
        rule.boundary_b = 3.0f;
        rule.num_sides = 2;
        rule.variance_min[1] = rule.variance_min[2] = 0.5f;
        rule.variance_max[1] = rule.variance_max[2] = 3.0f;
    }

    // Replaces statistic j's whole row; looks beyond the given values read as zero.
    void observe(int j, std::initializer_list<float> values) { tables.observed_variances[j] = array_of(values); }

    // One call updates every statistic up to rule.num_statistics at look k. It returns only
    // statistic j's new boundary.
    float update(int k, int j = 1)
    {
        update_boundaries(k, rule, tables, cumulative_error, upper_boundary, diagnostics);
        return tables.boundary_history[j][k];
    }

    BoundaryRule rule;
    BoundaryTables tables;
    // Zero until a test fills it for error spending or Haybittle; the use-function paths write
    // their spent error here.
    AnalysisArray cumulative_error{};
    AnalysisArray upper_boundary{};
    NotedDiagnostics diagnostics;
};

struct RpactCase {
    int use_function;
    std::array<double, 5> boundaries;
};

class RpactReference : public BoundaryUpdate, public ::testing::WithParamInterface<RpactCase> {};

// rpact 3.3.4, getDesignGroupSequential(kMax = 5, alpha = 0.025, sided = 1,
// typeOfDesign = "asUser", userAlphaSpending = the two-sided use function at
// t = 0.2, ..., 1 halved): 2 - 2 Phi(z_0.025 / sqrt(t)) for O'Brien-Fleming
// and 0.05 ln(1 + (e - 1) t) for Pocock, information 1 to 5. 0.01 is what the
// 12-node rule and the 0.005 search are expected to reach. Measured: 8.3e-4 at
// the first O'Brien-Fleming look (1 - 5.9e-6 is rounded in single precision
// before the quantile is taken), otherwise at most 5.3e-5.
TEST_P(RpactReference, UseFunctionBoundariesAgree)
{
    rule.use_function = GetParam().use_function;
    rule.num_analyses = 5;
    // Maximum information 5 with information 1 to 5 gives the fractions 0.2, 0.4, ..., 1 of the
    // rpact design.
    rule.variance_max[1] = 5.0f;
    observe(1, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
    for (int k = 1; k <= 5; ++k) EXPECT_NEAR(update(k), GetParam().boundaries[k - 1], 0.01) << "analysis " << k;
}

INSTANTIATE_TEST_SUITE_P(ObfAndPocock, RpactReference,
                         ::testing::Values(RpactCase{use_obrien_fleming, {4.3826, 3.0997, 2.5534, 2.2538, 2.0635}},
                                           RpactCase{use_pocock, {2.4380, 2.4268, 2.4102, 2.3966, 2.3860}}));

TEST(LiftedInformation, RisesByAtLeastTheSmallStep)
{
    AnalysisArray v{};
    // A look at or below its predecessor is raised to the previous value plus 1e-4: 1.5 becomes
    // 2.0001, and the tie at 3.0 becomes 3.0001. A real rise is kept.
    lifted_information(4, array_of({2.0f, 1.5f, 3.0f, 3.0f}), v);
    EXPECT_EQ(v[1], 2.0f);
    EXPECT_EQ(v[2], 2.0f + 1.0e-4f);
    EXPECT_EQ(v[3], 3.0f);
    EXPECT_EQ(v[4], 3.0f + 1.0e-4f);
}

TEST(InformationFraction, IsCappedAtOne)
{
    EXPECT_EQ(information_fraction(2.0f, 4.0f), 0.5f);
    EXPECT_EQ(information_fraction(4.0f, 4.0f), 1.0f);
    // 6 / 4 = 1.5 is capped to 1.
    EXPECT_EQ(information_fraction(6.0f, 4.0f), 1.0f);
}

TEST_F(BoundaryUpdate, FallingInformationIsLiftedBeforeTheSearch)
{
    rule.method = method_error_spending;
    cumulative_error = array_of({0.01f, 0.03f, 0.05f});
    observe(1, {2.0f, 1.5f, 3.0f});
    const float c1 = update(1);
    const float c2 = update(2);
    const float c3 = update(3);
    AnalysisArray alpha_cum = cumulative_error;
    AnalysisArray c = array_of({c1, c2});
    int failed = 0;
    // Matching c3 needs both the search and keep_boundary_sound on the lifted information 2,
    // 2.0001, 3. The failure flag is shared between the two calls as the update shares it.
    search_boundary(3, array_of({2.0f, 2.0001f, 3.0f}), alpha_cum, 2, failed, c);
    keep_boundary_sound(3, array_of({2.0f, 2.0001f, 3.0f}), alpha_cum, 2, failed, c);
    EXPECT_EQ(c3, c[3]);
    c = array_of({c1, c2});
    // The same search on the unlifted 1.5 must give a different boundary; this shows the lift
    // changed the result.
    search_boundary(3, array_of({2.0f, 1.5f, 3.0f}), alpha_cum, 2, failed, c);
    EXPECT_NE(c3, c[3]);
}

TEST_F(BoundaryUpdate, ErrorSpendingReadsTheDesignErrorsAndLeavesThem)
{
    rule.method = method_error_spending;
    cumulative_error = array_of({0.01f, 0.025f, 0.05f});
    const AnalysisArray before = cumulative_error;
    observe(1, {1.0f, 2.0f, 3.0f});
    // 0.01 spent two-sided at the first look leaves 0.005 in each tail.
    EXPECT_NEAR(update(1), 2.5758f, 1e-4f); // z(1 - 0.005)
    const float c2 = update(2);
    const float c3 = update(3);
    EXPECT_EQ(cumulative_error, before);
    // The double-precision integration, to the method's 1e-4.
    EXPECT_NEAR(c2, reference::last_boundary({1.0 / 3, 2.0 / 3}, {2.5758293, 0.0}, 0.025), 1e-4);
    EXPECT_NEAR(c3, reference::last_boundary({1.0 / 3, 2.0 / 3, 1.0}, {2.5758293, c2, 0.0}, 0.05), 1e-4);
}

TEST_F(BoundaryUpdate, UseFunctionSpendsAtTheObservedFraction)
{
    rule.use_function = use_linear;
    rule.variance_max[1] = 4.0f;
    observe(1, {2.0f, 3.0f, 4.0f});
    const float c1 = update(1);
    // Linear use: alpha times fraction, 0.05 * 2 / 4, of which half lies in each tail.
    EXPECT_FLOAT_EQ(cumulative_error[1], 0.025f); // 0.05 * 2 / 4
    EXPECT_NEAR(c1, 2.2414f, 1e-4f);              // z(1 - 0.0125)
}

TEST_F(BoundaryUpdate, SiegmundSpendsAtTheInformationNotTheFraction)
{
    rule.use_function = use_siegmund;
    rule.boundary_b = 2.8f;
    rule.variance_max[1] = 40.0f;
    observe(1, {2.0f, 3.0f, 4.0f});
    update(1);
    // With maximum information 40 the fraction would be 0.05. The expected value comes from
    // siegmund_use with the information 2.0 as its second argument.
    EXPECT_EQ(cumulative_error[1], siegmund_use(2.8f, 2.0f, 0.5f));
}

TEST_F(BoundaryUpdate, InformationBeyondTheMaximumCountsAsComplete)
{
    rule.use_function = use_linear;
    rule.variance_max[1] = 4.0f;
    observe(1, {1.0f, 6.0f, 7.0f});
    update(1);
    cumulative_error[2] = 0.123f;
    // t(2) = 1: no stop at this interim look, information halfway back.
    EXPECT_EQ(update(2), no_stop_boundary);
    EXPECT_EQ(tables.observed_variances[1][2], 3.5f);
    EXPECT_EQ(cumulative_error[2], 0.123f);
    // The last look builds on the replaced value.
    const float c3 = update(3);
    // The expected search uses the replaced 3.5 at look 2 and the whole alpha at look 3.
    EXPECT_EQ(c3, searched(3, array_of({1.0f, 3.5f, 7.0f}), 0.05f, array_of({tables.boundary_history[1][1], 5.0f})));
}

TEST_F(BoundaryUpdate, FractionCapAppliesFromNinetyNinePercent)
{
    rule.use_function = use_linear;
    rule.variance_max[1] = 100.0f;
    // 98.9 / 100 = 0.989 is below the cap, so look 2 gets a searched boundary.
    observe(1, {50.0f, 98.9f, 100.0f});
    update(1);
    EXPECT_NE(update(2), no_stop_boundary);
    // 99 / 100 reaches the cap: look 2 cannot stop, and its information becomes (50 + 99) / 2 =
    // 74.5.
    observe(1, {50.0f, 99.0f, 100.0f});
    update(1);
    EXPECT_EQ(update(2), no_stop_boundary);
    EXPECT_EQ(tables.observed_variances[1][2], 74.5f);
}

TEST_F(BoundaryUpdate, FirstLookAtFullInformationKeepsItsInformation)
{
    // t(1) = 3 / 3 = 1 at the first of three looks. The look cannot stop, and with no earlier look
    // its information 3.0 is left as it is.
    observe(1, {3.0f, 3.5f, 4.0f});
    EXPECT_EQ(update(1), no_stop_boundary);
    EXPECT_EQ(tables.observed_variances[1][1], 3.0f);
}

TEST_F(BoundaryUpdate, FinalLookSpendsTheWholeAlpha)
{
    rule.num_analyses = 2;
    rule.variance_max[1] = 100.0f; // t(2) = 0.02, where the use function spends almost nothing
    observe(1, {1.0f, 2.0f});
    const float c1 = update(1);
    const float c2 = update(2);
    // At the last look cumulative_error is set to the full 0.05, whatever the use function would
    // spend at t = 0.02.
    EXPECT_EQ(cumulative_error[2], 0.05f);
    EXPECT_EQ(c2, searched(2, array_of({1.0f, 2.0f}), 0.05f, array_of({c1})));
    EXPECT_LT(c2, 2.0f);
}

TEST_F(BoundaryUpdate, HaybittleHoldsBUntilTheLastLook)
{
    rule.method = method_haybittle;
    // Interim entries 0.7 and 0.8 are left alone; only the last look's entry is written.
    cumulative_error = array_of({0.7f, 0.8f, 0.0f});
    observe(1, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(update(1), 3.0f);
    EXPECT_EQ(update(2), 3.0f);
    EXPECT_EQ(cumulative_error[1], 0.7f);
    EXPECT_EQ(cumulative_error[2], 0.8f);
    const float c3 = update(3);
    EXPECT_EQ(cumulative_error[3], 0.05f);
    // The last search sees the held boundaries 3, 3 and spends all of alpha.
    EXPECT_NEAR(c3, reference::last_boundary({1.0 / 3, 2.0 / 3, 1.0}, {3.0, 3.0, 0.0}, 0.05), 1e-4);
}

TEST_F(BoundaryUpdate, HaybittleWithOneLookSearchesAtOnce)
{
    rule.method = method_haybittle;
    rule.num_analyses = 1;
    observe(1, {1.0f});
    // With a single look the Haybittle boundary is searched at once: z(1 - 0.025).
    EXPECT_NEAR(update(1), 1.95996f, 2e-5f);
    EXPECT_EQ(cumulative_error[1], 0.05f);
}

TEST_F(BoundaryUpdate, UserBoundariesAreUsedAsTheyStand)
{
    rule.method = method_user;
    upper_boundary = array_of({3.1f, 2.6f, 2.1f});
    // User boundaries come from the preset history and upper_boundary; nothing is searched.
    tables.boundary_history[1] = upper_boundary;
    observe(1, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(update(2), 2.6f);
    EXPECT_EQ(update(3), 2.1f);
}

TEST_F(BoundaryUpdate, TooLittleInformationAtAnInterimLookCannotStop)
{
    // 0.4 is below variance_min 0.5 at an interim look. The look cannot stop, and no diagnostic is
    // noted.
    observe(1, {0.4f, 1.0f, 2.0f});
    EXPECT_EQ(update(1), no_stop_boundary);
    EXPECT_TRUE(diagnostics.noted.empty());
}

struct FinalLookCase {
    int sides;
    float boundary;
};

class TooLittleInformationAtTheEnd : public BoundaryUpdate, public ::testing::WithParamInterface<FinalLookCase> {};

TEST_P(TooLittleInformationAtTheEnd, TestsTheWholeAlphaAndSaysSo)
{
    rule.num_sides = GetParam().sides;
    rule.num_statistics = 2;
    // Statistic 2's final information 3 is below its minimum 5. It is tested as one look at the
    // whole alpha: z(1 - 0.05 / sides), 1.95996 for two sides and 1.64485 for one.
    rule.variance_min[2] = 5.0f;
    observe(1, {1.0f, 2.0f, 3.0f});
    observe(2, {1.0f, 2.0f, 3.0f});
    update(1);
    update(2);
    update(3);
    EXPECT_NEAR(tables.boundary_history[2][3], GetParam().boundary, 2e-5f);
    // Statistic 1 has its information; statistic 2 alone is noted, by its number.
    EXPECT_EQ(diagnostics.noted, (std::vector<Diagnostic>{{DiagnosticKind::v0_too_large, 2}}));
    EXPECT_EQ(diagnostic_unit(diagnostics.noted[0].kind), diagnostics_unit_boundaries);
}

INSTANTIATE_TEST_SUITE_P(Sides, TooLittleInformationAtTheEnd,
                         ::testing::Values(FinalLookCase{2, 1.95996f}, FinalLookCase{1, 1.64485f}));

TEST_F(BoundaryUpdate, SingleLookWithTooLittleInformationCannotStopAndIsSilent)
{
    rule.num_analyses = 1;
    observe(1, {0.1f});
    // 0.1 is below the minimum at the only look: no stop and no diagnostic, unlike a last look
    // after interim looks.
    EXPECT_EQ(update(1), no_stop_boundary);
    EXPECT_TRUE(diagnostics.noted.empty());
}

TEST_F(BoundaryUpdate, EachStatisticUsesItsOwnHistory)
{
    rule.method = method_error_spending;
    rule.num_statistics = 2;
    cumulative_error = array_of({0.01f, 0.025f, 0.05f});
    observe(1, {1.0f, 2.0f, 3.0f});
    observe(2, {1.0f, 2.0f, 3.0f});
    // Looks 1 and 2 are preset per statistic, and only look 3 is updated. Each search must read
    // its own statistic's row, not the shared upper_boundary filled with 9s.
    tables.boundary_history[1] = array_of({2.9f, 2.5f});
    tables.boundary_history[2] = array_of({3.1f, 2.7f});
    upper_boundary = array_of({9.0f, 9.0f, 9.0f});
    update(3);
    const AnalysisArray info = array_of({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(tables.boundary_history[1][3], searched(3, info, 0.05f, array_of({2.9f, 2.5f})));
    EXPECT_EQ(tables.boundary_history[2][3], searched(3, info, 0.05f, array_of({3.1f, 2.7f})));
    // The working vector is left with the last statistic's boundaries.
    EXPECT_EQ(upper_boundary, array_of({3.1f, 2.7f, tables.boundary_history[2][3]}));
}

} // namespace
} // namespace trialsim
