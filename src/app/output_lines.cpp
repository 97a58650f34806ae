/*
 * Adds a Run command's lines to a copy of the report and shows that copy, so program.report, which
 * Save as a text file writes, is left unchanged.
 */
#include "app/output_lines.h"

#include <memory>
#include <mutex>

#include "app/command_loop.h"
#include "app/presentation.h"
#include "report/simulation_report.h"

namespace trialsim {

std::string latin1_text(std::string_view text)
{
    std::string latin1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Only the lead bytes C2 and C3 followed by a continuation byte are folded: "±", C2 B1,
        // gives ((0xC2 & 3) << 6) | (0xB1 & 0x3F) = 0xB1, and a lone lead byte is copied as it is.
        const bool two_byte = (byte == 0xC2 || byte == 0xC3) && i + 1 < text.size() &&
                              (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80;
        if (!two_byte) {
            latin1 += text[i];
            continue;
        }
        latin1 += static_cast<char>(((byte & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
        ++i;
    }
    return latin1;
}

bool show_below_report(CommandLoopContext& program, const std::vector<std::string>& lines)
{
    auto shown = std::make_unique<SimulationReport>();
    const std::scoped_lock lock(program.control.report_lock);
    // After a run, a blank line separates its report from the new lines; otherwise begin_report
    // starts an empty report. report_lock stays held until show_report returns.
    if (program.control.results_available != 0) {
        *shown = program.report;
        if (shown->line_count > 0) store_line(*shown, next_line(*shown), "");
    } else {
        begin_report(*shown);
    }
    for (const std::string& line : lines) store_line(*shown, next_line(*shown), latin1_text(line));
    if (!program.presentation.begin_output()) return false;
    return program.presentation.show_report(*shown);
}

} // namespace trialsim
