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
        diagnostics.write_line(6, " first");
        diagnostics.write_line(4, " second ");
    }
    diagnostics.write_line(6, " once");
    diagnostics.write_line(6, " first");
    EXPECT_EQ(err.str(), "") << "held until flushed";
    diagnostics.flush();
    EXPECT_EQ(err.str(), " first (repeated 4 times)\n second (repeated 3 times)\n once\n")
        << "trailing blanks give way to the count; a single line is written as it came";
}

TEST(SummarisedDiagnostics, FlushForgetsAndTheDestructorWritesTheRest)
{
    std::ostringstream err;
    {
        SummarisedDiagnostics diagnostics(err);
        diagnostics.write_line(6, " a");
        diagnostics.flush();
        diagnostics.write_line(6, " a");
        diagnostics.write_line(6, " a");
    }
    EXPECT_EQ(err.str(), " a\n a (repeated 2 times)\n");
}

TEST(SummarisedDiagnostics, NothingHeldWritesNothing)
{
    std::ostringstream err;
    SummarisedDiagnostics(err).flush();
    EXPECT_EQ(err.str(), "");
}

} // namespace
} // namespace trialsim::batch
