/*
 * Builds a SweepResults for this program's version from the grid's key names and point values,
 * paired with the simulated results.
 */
#include "sweep/sweep_files.h"

#include <utility>

#include "results/program_version.h"
#include "sweep/sweep_grid.h"

namespace trialsim {

SweepResults sweep_results(const SweepGrid& grid, std::vector<RunResults> results)
{
    SweepResults sweep;
    sweep.program_version = std::string(program_version());
    for (const VariedKey& key : grid.keys) sweep.varied.push_back(key.name);
    // results[p] is paired with grid.points[p] by position, so the results must be in grid order
    // and must not outnumber the points.
    for (std::size_t p = 0; p < results.size(); ++p)
        sweep.points.push_back({grid.points[p].values, std::move(results[p])});
    return sweep;
}

} // namespace trialsim
