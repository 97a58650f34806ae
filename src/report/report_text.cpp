#include "report/report_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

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
    const std::string temporary = path + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot create " + temporary + ": " + std::strerror(errno);
        out << report_text(report, "\r\n");
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return "cannot write " + temporary;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        return "cannot replace " + path + ": " + error.message();
    }
    return {};
}

} // namespace trialsim
