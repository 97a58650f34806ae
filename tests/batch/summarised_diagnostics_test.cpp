/*
 * Tests SummarisedDiagnostics, which holds the lines given to it and writes nothing until flush or
 * its destructor. It then writes each distinct line once, in the order of its first appearance,
 * adding " (repeated N times)" when the line came more than once. Noted diagnostics are first
 * turned into the report's wording, so they count together with equal lines written directly. A
 * flush forgets what it wrote, so later lines are counted afresh.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "batch/summarised_diagnostics.h"

namespace trialsim::batch {
namespace {

TEST(SummarisedDiagnostics, EachLineOnceInOrderOfFirstAppearanceWithItsCount)
{
    std::ostringstream err;
    SummarisedDiagnostics diagnostics(err);
    for (int i = 0; i < 3; ++i) {
        diagnostics.write_line(" first");
        diagnostics.write_line(" second ");
    }
    diagnostics.write_line(" once");
    diagnostics.write_line(" first");
    EXPECT_EQ(err.str(), "") << "held until flushed";
    diagnostics.flush();
    // " second " came three times, so its trailing blank is dropped in front of the count. " once"
    // came once and is written unchanged, with no count.
    EXPECT_EQ(err.str(), " first (repeated 4 times)\n second (repeated 3 times)\n once\n")
        << "trailing blanks give way to the count; a single line is written as it came";
}

// The run's diagnostics are worded as the report words them and counted with
// the caller's own lines.
TEST(SummarisedDiagnostics, NotedDiagnosticsAreWordedAndCounted)
{
    std::ostringstream err;
    SummarisedDiagnostics diagnostics(err);
    diagnostics.note({DiagnosticKind::v0_too_large, 1});
    diagnostics.note({DiagnosticKind::tmpp_too_small});
    diagnostics.note({DiagnosticKind::v0_too_large, 1});
    diagnostics.note({DiagnosticKind::v0_too_large, 3});
    diagnostics.write_line(" tmpp too small");
    diagnostics.flush();
    // The note for 3 differs from the two notes for 1, so it is counted on its own. The tmpp note
    // and the written line have the same words, so they count as one line.
    EXPECT_EQ(err.str(), " The           1   th v0 is too large. (repeated 2 times)\n"
                         " tmpp too small (repeated 2 times)\n"
                         " The           3   th v0 is too large.\n");
}

TEST(SummarisedDiagnostics, FlushForgetsAndTheDestructorWritesTheRest)
{
    std::ostringstream err;
    {
        SummarisedDiagnostics diagnostics(err);
        diagnostics.write_line(" a");
        diagnostics.flush();
        diagnostics.write_line(" a");
        diagnostics.write_line(" a");
    }
    // The first " a" is written by the flush. The two that come after it are counted anew and
    // written by the destructor.
    EXPECT_EQ(err.str(), " a\n a (repeated 2 times)\n");
}

TEST(SummarisedDiagnostics, NothingHeldWritesNothing)
{
    std::ostringstream err;
    // A temporary flushed with nothing held writes nothing at all.
    SummarisedDiagnostics(err).flush();
    EXPECT_EQ(err.str(), "");
}

} // namespace
} // namespace trialsim::batch
