#include "engine/run_messages.h"

#include "design/trial_design.h"
#include "report/free_format.h"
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
constexpr int message_line_limit = report_capacity - reserved_lines;

} // namespace

RunMessages::RunMessages(SimulationReport& report) : report_(report) {}

bool RunMessages::has_room_for(int lines) const { return report_.line_count + lines <= message_line_limit; }

void RunMessages::write(const std::string& line)
{
    if (!has_room_for(1)) {
        ++dropped_;
        return;
    }
    store_line(report_, next_line(report_), line);
}

void RunMessages::write_pair(const std::string& first, const std::string& second)
{
    if (!has_room_for(2)) {
        dropped_ += 2;
        return;
    }
    store_line(report_, next_line(report_), first);
    store_line(report_, next_line(report_), second);
}

void RunMessages::write_dropped_count()
{
    if (dropped_ == 0) return;
    store_line(report_, next_line(report_),
               free_line({"Further message lines left out, for want of room in the report:", dropped_}));
}

} // namespace trialsim
