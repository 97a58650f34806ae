#include "report/refusal_lines.h"

#include "design/trial_design.h"
#include "report/free_format.h"

namespace trialsim {

std::array<std::string, 2> refusal_lines(const RunRefusal& refusal)
{
    switch (refusal.kind) {
    case RefusalKind::too_many_subjects: {
        const std::string words = "The design accrues more than " + std::to_string(largest_sample_size) +
                                  " subjects (accrual period times accrual rate);";
        return {free_line({std::string_view{words}}), free_line({"it is not simulated."})};
    }
    case RefusalKind::storage_refused:
        return {free_line({"The machine could not give the memory that the trials of the design need"}),
                free_line({"(fewer threads need less); it is not simulated."})};
    case RefusalKind::event_analyses_misfit:
        return {free_line({"The event counts or latest times of the design options do not fit its analyses"}),
                free_line({"or its subjects; it is not simulated."})};
    case RefusalKind::empty_group:
        return {free_line({"The allocation ratio of the design options leaves a group without subjects"}),
                free_line({"at the design's sample size; it is not simulated."})};
    case RefusalKind::unending_drop_in:
    case RefusalKind::unending_drop_out: break;
    }
    const bool control = refusal.kind == RefusalKind::unending_drop_in;
    const std::string_view who = control ? "Subjects who drop in at" : "Subjects who drop out at";
    const std::string_view need =
        control ? "need a treatment event time after it," : "need a control event time after it,";
    return {free_line({who, refusal.crossover_time, need}),
            free_line({"which fewer than one draw in a million gives; the design is not simulated."})};
}

std::string refusal_text(const RunRefusal& refusal)
{
    std::string words;
    for (const std::string& line : refusal_lines(refusal)) {
        for (const char c : line + ' ')
            if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
    }
    if (!words.empty()) words.pop_back(); // the blank after the last line
    return words;
}

} // namespace trialsim
