#include "report/report_text.h"

#include "files/atomic_file_writer.h"
#include "report/simulation_report.h"

namespace trialsim {

std::string report_text(const SimulationReport& report, std::string_view line_end)
{
    std::string text;
    for (int i = 1; i <= report.line_count; ++i) {
        text += report_line(report, i);
        text += line_end;
    }
    return text;
}

std::string save_report_text(const SimulationReport& report, const std::string& path)
{
    const std::string problem = write_file_atomically(path, report_text(report, "\r\n"));
    return problem.empty() ? problem : path + ": " + problem;
}

} // namespace trialsim
