#pragma once
// The report as text: lines 1 to line_count without trailing blanks, the form
// in which it is printed and saved.

#include <string>
#include <string_view>

namespace trialsim {

struct SimulationReport;

/// Every report line followed by `line_end`.
std::string report_text(const SimulationReport& report, std::string_view line_end);

/// Saves the report as a text file of CR LF records, through the atomic file
/// writer: an existing file is never left half-written. Returns an empty
/// string on success, otherwise "PATH: what went wrong".
std::string save_report_text(const SimulationReport& report, const std::string& path);

} // namespace trialsim
