#pragma once
// A run's account in its report: the boundary preparation of each statistic,
// the number of subjects and the messages met on the way, worded as the run
// tells them (engine/run_observer.h).
//
// Message lines (raises of b, analyses before any entry) share the report's
// 460 lines with the results. They stop short of the room the results need;
// the lines left out are counted and reported in one line, so a report never
// loses its results section.

#include "engine/run_observer.h"

namespace trialsim {

struct SimulationReport;

class RunReport final : public RunObserver {
public:
    /// `information_lines`: whether the results may end with a line per
    /// statistic on its observed information (and an empty line), which the
    /// room for messages then leaves space for.
    explicit RunReport(SimulationReport& report, bool information_lines = false);

    /// Writes the message's lines together if the room for messages holds all
    /// of them, otherwise counts them as left out.
    void message(const RunMessage& message) override;
    /// Under the Haybittle-type method the final boundary c, then the null
    /// variances and the variance range.
    void statistic_prepared(const PreparedStatistic& prepared) override;
    void simulating(int sample_size) override;

    /// One line that tells how many message lines were left out, if any.
    void write_dropped_count();

private:
    bool has_room_for(int lines) const;

    SimulationReport& report_;
    int message_line_limit_;
    int dropped_ = 0;
};

} // namespace trialsim
