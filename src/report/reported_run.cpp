#include "report/reported_run.h"

#include <string>

#include "design/null_variance_scale.h"
#include "design/trial_design.h"
#include "engine/information_check.h"
#include "report/design_echo.h"
#include "report/refusal_lines.h"
#include "report/results_lines.h"
#include "report/run_report.h"
#include "report/simulation_report.h"

namespace trialsim {

SimulationResults run_reported_simulation(TrialDesign& design, SimulationReport& report,
                                          SubtractiveGenerator& generator, RunServices& services)
{
    // The echo shows the design as the run finds it: the run changes nothing
    // that it shows before its first draw.
    begin_report(report);
    write_design_echo(report, design);
    // The earlier program's scale keeps its report as it was; the results
    // files and the batch tool still say how far it is off.
    const bool information_lines = !uses_average_density(design);
    RunReport account(report, information_lines);
    SimulationResults results = run_simulation(design, account, generator, services);
    if (results.refused) {
        for (const std::string& line : refusal_lines(*results.refused)) store_line(report, next_line(report), line);
        return results;
    }
    account.write_dropped_count();
    if (results.replicates_done < design.num_simulations)
        write_stopped_line(report, results.replicates_done, design.num_simulations);
    write_results(report, design, results.rejections, results.stop_time_sum, results.replicates_done);
    if (information_lines) write_information_gap_lines(report, information_gaps(results));
    return results;
}

} // namespace trialsim
