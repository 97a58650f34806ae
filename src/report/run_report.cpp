#include "report/run_report.h"

#include <string>
#include <vector>

#include "design/trial_design.h"
#include "report/free_format.h"
#include "report/results_lines.h"
#include "report/simulation_report.h"

namespace trialsim {

namespace {

// The most lines that can still follow the messages: per statistic the
// boundary preparation (up to 6 lines), the subject count, the line that
// counts what was left out, and the results (5 lines, then up to 6 per
// statistic). Messages only use what lies before this reserve.
constexpr int preparation_lines = 6 * max_statistics;
constexpr int results_lines = 5 + 6 * max_statistics;
constexpr int reserved_lines = preparation_lines + 1 + 1 + results_lines;
// After the results, a line per statistic on its observed information, and
// an empty line.
constexpr int information_lines_reserve = max_statistics + 1;

} // namespace

RunReport::RunReport(SimulationReport& report, bool information_lines)
    : report_(report),
      message_line_limit_(report_capacity - reserved_lines - (information_lines ? information_lines_reserve : 0))
{}

bool RunReport::has_room_for(int lines) const { return report_.line_count + lines <= message_line_limit_; }

void RunReport::message(const RunMessage& message)
{
    const std::vector<std::string> lines = message_lines(message);
    const int count = static_cast<int>(lines.size());
    if (!has_room_for(count)) {
        dropped_ += count;
        return;
    }
    for (const std::string& line : lines) store_line(report_, next_line(report_), line);
}

void RunReport::statistic_prepared(const PreparedStatistic& prepared)
{
    if (prepared.haybittle_boundary) write_haybittle_lines(report_, prepared.statistic, *prepared.haybittle_boundary);
    write_null_variance_lines(report_, prepared.statistic, prepared.num_analyses, prepared.null_variances);
    write_variance_range_lines(report_, prepared.num_analyses, prepared.variance_min, prepared.variance_max);
}

void RunReport::simulating(int sample_size) { write_subject_count(report_, sample_size); }

void RunReport::write_dropped_count()
{
    if (dropped_ == 0) return;
    store_line(report_, next_line(report_),
               free_line({"Further message lines left out, for want of room in the report:", dropped_}));
}

} // namespace trialsim
