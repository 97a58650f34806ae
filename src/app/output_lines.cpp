#include "app/output_lines.h"

#include <memory>
#include <mutex>

#include "app/command_loop.h"
#include "app/presentation.h"
#include "report/simulation_report.h"

namespace trialsim
{

bool show_below_report(CommandLoopContext& program, const std::vector<std::string>& lines)
{
    auto shown = std::make_unique<SimulationReport>();
    const std::scoped_lock lock(program.control.report_lock);
    if (program.control.results_available != 0) {
        *shown = program.report;
        if (shown->line_count > 0) store_line(*shown, next_line(*shown), "");
    } else {
        begin_report(*shown);
    }
    for (const std::string& line : lines)
        store_line(*shown, next_line(*shown), line);
    if (!program.presentation.begin_output()) return false;
    return program.presentation.show_report(*shown);
}

} // namespace trialsim
