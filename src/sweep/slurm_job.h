#pragma once
// A sweep as a Slurm job array: a directory with one design file per point,
// the sbatch script whose task i runs `trialsim-batch run` on point i with
// --json, a list of the points, and a README saying how to submit the job and
// collect its results. Slurm schedules, retries and distributes the tasks;
// collecting joins their results into the files a local sweep writes.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "results/sweep_results.h"
#include "sweep/sweep_grid.h"

namespace trialsim {

struct JobFile {
    std::string name; // inside the job directory
    std::string text;
};

/// "point-00003.toml" for point 3; "result-00003.json", "report-00003.txt".
std::string point_file_name(int number);
std::string result_file_name(int number);

/// `text` in single quotes for a POSIX shell, so that it is one word whatever it holds.
std::string shell_quoted(std::string_view text);

/// The list of the points that `collect` reads.
inline constexpr std::string_view job_points_file = "sweep-points.json";
inline constexpr std::string_view job_script_file = "sweep.sbatch";

struct SlurmJob {
    std::string directory;  // absolute, as the tasks will see it
    std::string executable; // absolute path of the trialsim-batch the tasks run
    int max_running = 0;    // 0: no throttle
};

/// The README lines: how to submit the job and collect its results.
std::string job_readme(const SlurmJob& job);

/// Every file of the job directory. The grid has no refused point.
std::vector<JobFile> slurm_job_files(const SweepGrid& grid, const SlurmJob& job);

/// The points' design files alone, as --emit-designs writes them.
std::vector<JobFile> point_design_files(const SweepGrid& grid);

/// Whether `directory` already holds a job's points or results: a new job
/// there could be collected with the old job's results.
bool holds_job(const std::string& directory);

/// What stops writing `files` into `directory` before anything is written:
/// an empty name, a name that is a file, or a file of the list that is there
/// already (a file of the user's, or a point of an older sweep, would be
/// overwritten or mixed in). Empty when it can be written.
std::string job_directory_problem(const std::string& directory, const std::vector<JobFile>& files);

/// Whether `path` is one of the files a job directory holds or will hold
/// (its points, results, reports, list, script or README).
bool is_job_file(const std::string& directory, const std::string& path);

/// Creates `directory` if needed and writes the files into it through the
/// atomic file writer; the line of the first failure, or an empty string.
/// After a failure none of the files is left: the files were new (see
/// job_directory_problem), so those already written are removed.
std::string write_job_files(const std::string& directory, const std::vector<JobFile>& files);

/// The job's points with their results, read from the directory; or the
/// lines that name each task whose result is missing or damaged.
std::variant<SweepResults, std::vector<std::string>> collect_job(const std::string& directory);

} // namespace trialsim
