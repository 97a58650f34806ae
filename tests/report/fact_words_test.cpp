// The words of the facts that the engine and the boundaries return: each
// kind's lines exactly as the report, the results files and standard error
// have always had them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/diagnostics.h"
#include "report/refusal_lines.h"
#include "report/results_lines.h"

namespace trialsim {
namespace {

using Lines = std::vector<std::string>;

// Pairs a RunMessage, built from its kind and then an optional real and an optional integer, with
// the exact lines message_lines must give.
struct MessageCase {
    RunMessage message;
    Lines lines;
};

TEST(FactWords, EachMessageKindHasItsLines)
{
    // Reals are laid out in the fifteen-column free form, so 10.0 reads "   10.00000    " and 0.5
    // reads "  0.5000000    ". The expected lines keep their trailing blanks, including the blank
    // after "too small.", because message_lines does not trim. The increase and no-entry kinds
    // each give two lines.
    const MessageCase cases[] = {
        {{RunMessageKind::b_too_small}, {"b is too small.  I will increase b by 0.1"}},
        {{RunMessageKind::haybittle_b_limit, 10.0f},
         {" b is not raised beyond   10.00000    : the last analysis cannot spend the type I error."}},
        {{RunMessageKind::siegmund_b_reset}, {"  b is set to 3."}},
        {{RunMessageKind::siegmund_range_not_finite, 3.0f},
         {" The variance range is not finite, so no b meets the type I error; b stays   3.000000    "}},
        {{RunMessageKind::siegmund_b_increase}, {"  The present b is too small. ", "  I will increase b by 0.1."}},
        {{RunMessageKind::no_entry, 0.5f, 12},
         {" no life enters before  0.5000000    ", " no. of simulation=          12"}},
    };
    for (const MessageCase& c : cases) {
        // The first expected line names the failing case in the test output, since every case runs
        // in the same loop.
        SCOPED_TRACE(c.lines.front());
        EXPECT_EQ(message_lines(c.message), c.lines);
    }
}

TEST(FactWords, DiagnosticsReadAsTheirUnitsHaveAlwaysHadThem)
{
    // The analysis number is written as a twelve-column free integer between " The" and "   th",
    // so both 1 and 5 are right-aligned the same way.
    EXPECT_EQ(diagnostic_line({DiagnosticKind::v0_too_large, 1}), " The           1   th v0 is too large.");
    EXPECT_EQ(diagnostic_line({DiagnosticKind::v0_too_large, 5}), " The           5   th v0 is too large.");
    EXPECT_EQ(diagnostic_line({DiagnosticKind::tmpp_too_small}), " tmpp too small");
    EXPECT_EQ(diagnostic_line({DiagnosticKind::rmlp_too_small}), " rmlp too small");

    // Each diagnostic noted appends one line in order, carrying the unit number for its kind: 6
    // for the v0 message and 4 for rmlp here.
    CollectedDiagnostics collected;
    collected.note({DiagnosticKind::v0_too_large, 2});
    collected.note({DiagnosticKind::rmlp_too_small});
    ASSERT_EQ(collected.lines.size(), 2u);
    EXPECT_EQ(collected.lines[0].unit, 6);
    EXPECT_EQ(collected.lines[1].unit, 4);
}

struct RefusalCase {
    RunRefusal refusal;
    Lines lines;
    std::string text;
};

TEST(FactWords, RefusalsHaveTwoLinesAndTheirWordsOnOne)
{
    // Each refusal gives two report lines, each starting with one blank. refusal_text joins the
    // same words on one line without the leading blanks. It also trims the padding of a
    // free-format number, so "  4.000000    " becomes "4.000000" between single blanks.
    const RefusalCase cases[] = {
        {{RefusalKind::too_many_subjects},
         {" The design accrues more than 100000 subjects (accrual period times accrual rate);",
          " it is not simulated."},
         "The design accrues more than 100000 subjects (accrual period times accrual rate); it is not simulated."},
        {{RefusalKind::storage_refused},
         {" The machine could not give the memory that the trials of the design need",
          " (fewer threads need less); it is not simulated."},
         "The machine could not give the memory that the trials of the design need (fewer threads need less); it is "
         "not simulated."},
        {{RefusalKind::event_analyses_misfit},
         {" The event counts or latest times of the design options do not fit its analyses",
          " or its subjects; it is not simulated."},
         "The event counts or latest times of the design options do not fit its analyses or its subjects; it is not "
         "simulated."},
        {{RefusalKind::empty_group},
         {" The allocation ratio of the design options leaves a group without subjects",
          " at the design's sample size; it is not simulated."},
         "The allocation ratio of the design options leaves a group without subjects at the design's sample size; it "
         "is not simulated."},
        {{RefusalKind::unending_drop_in, 4.0f},
         {" Subjects who drop in at   4.000000    need a treatment event time after it,",
          " which fewer than one draw in a million gives; the design is not simulated."},
         "Subjects who drop in at 4.000000 need a treatment event time after it, which fewer than one draw in a "
         "million gives; the design is not simulated."},
        {{RefusalKind::unending_drop_out, 0.25f},
         {" Subjects who drop out at  0.2500000    need a control event time after it,",
          " which fewer than one draw in a million gives; the design is not simulated."},
         "Subjects who drop out at 0.2500000 need a control event time after it, which fewer than one draw in a "
         "million gives; the design is not simulated."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto lines = refusal_lines(c.refusal);
        // refusal_lines returns a range that is copied into a vector here, so that it compares
        // element by element with the expected lines.
        EXPECT_EQ(Lines(lines.begin(), lines.end()), c.lines);
        EXPECT_EQ(refusal_text(c.refusal), c.text);
    }
}

} // namespace
} // namespace trialsim
