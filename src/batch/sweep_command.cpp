/*
 * Registers the "sweep" subcommand, which expands the --vary options over a design file into a
 * grid of points. With the grid it does one of three things. It simulates every point and saves
 * the results as CSV or JSON, or it writes each point's design file into a directory
 * (--emit-designs), or it writes a Slurm job array with one task per point (--slurm). sweep()
 * checks the options, the output files, the variations, the design file and every point before
 * choosing among the three. So nothing is simulated or written while any of them is refused.
 */
#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "batch/command.h"
#include "batch/output_files.h"
#include "batch/program_location.h"
#include "batch/progress_line.h"
#include "batch/summarised_diagnostics.h"
#include "batch/thread_option.h"
#include "design_files/design_file.h"
#include "files/one_line_text.h"
#include "sweep/slurm_job.h"
#include "sweep/sweep_files.h"
#include "sweep/sweep_grid.h"
#include "sweep/sweep_run.h"

namespace trialsim::batch {

namespace {

// CLI11 fills the values. The Option pointers, set in add_sweep_command, tell through count()
// whether each option was given.
struct SweepOptions {
    std::string design_path;
    std::vector<std::string> variations;
    std::string json_path;
    std::string csv_path;
    std::string threads = "0";
    std::string emit_directory;
    std::string slurm_directory;
    int max_running = 0;
    std::string slurm_batch;
    CLI::Option* json_option = nullptr;
    CLI::Option* csv_option = nullptr;
    CLI::Option* emit_option = nullptr;
    CLI::Option* slurm_option = nullptr;
    CLI::Option* max_running_option = nullptr;
    CLI::Option* slurm_batch_option = nullptr;
};

constexpr const char* command_name = "trialsim-batch sweep: ";

// Returns the first conflict found, or an empty string. For example, `--slurm DIR --json r.json`
// is refused, and so is `--slurm-max-running 0`. When --slurm-max-running is not given,
// max_running stays 0 and goes into the job as it is.
std::string option_conflict(const SweepOptions& options)
{
    // Simulation is the case where neither --emit-designs nor --slurm is given.
    const bool simulates = options.emit_option->count() == 0 && options.slurm_option->count() == 0;
    if (options.emit_option->count() != 0 && options.slurm_option->count() != 0)
        return "--emit-designs and --slurm: give one of them";
    if (!simulates && (options.json_option->count() != 0 || options.csv_option->count() != 0))
        return "--json and --csv are written by a sweep that simulates; with --slurm, 'trialsim-batch "
               "collect' "
               "writes them";
    if (options.slurm_option->count() == 0 &&
        (options.max_running_option->count() != 0 || options.slurm_batch_option->count() != 0))
        return "--slurm-max-running and --slurm-batch go with --slurm DIR";
    if (options.max_running_option->count() != 0 && options.max_running < 1)
        return "--slurm-max-running: " + std::to_string(options.max_running) + " is not a positive number";
    return {};
}

// Only these two are files here; with neither one, the CSV goes to standard output.
std::vector<OutputFile> output_files(const SweepOptions& options)
{
    std::vector<OutputFile> files;
    if (options.json_option->count() != 0) files.push_back({"--json", options.json_path});
    if (options.csv_option->count() != 0) files.push_back({"--csv", options.csv_path});
    return files;
}

// The trialsim-batch that the array tasks run: this program, unless named.
std::string batch_executable(const SweepOptions& options)
{
    std::error_code error;
    // The path is made absolute because it is written into the job files. The error from
    // `absolute` is not checked.
    if (options.slurm_batch_option->count() != 0) return std::filesystem::absolute(options.slurm_batch, error).string();
    // program_path() returns an empty path when neither /proc nor argv[0] tells where this program
    // is.
    return program_path().string();
}

// Resolves what exists of the path, so from /home/u the name "jobs/../out" becomes /home/u/out. If
// weakly_canonical reports an error, the lexically normalised absolute path is used instead.
std::string absolute_directory(const std::string& directory)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(directory, error);
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute.lexically_normal() : canonical).string();
}

int write_slurm_job(const SweepOptions& options, const SweepGrid& grid, CommandStreams streams)
{
    // The absolute directory and executable go into the job that slurm_job_files builds the job
    // files from.
    const SlurmJob job{absolute_directory(options.slurm_directory), batch_executable(options), options.max_running};
    const std::vector<JobFile> files = slurm_job_files(grid, job);
    std::string problem = job_directory_problem(options.slurm_directory, {}); // the name alone first
    // The check for an earlier job is made on the absolute form of the directory.
    if (problem.empty() && holds_job(job.directory))
        problem = "holds the points or results of a job already; give a new directory";
    // Only now are the files themselves checked against the directory.
    if (problem.empty()) problem = job_directory_problem(options.slurm_directory, files);
    if (!problem.empty()) {
        streams.err << command_name << "--slurm " << options.slurm_directory << ": " << problem << '\n';
        return exit_bad_input;
    }
    // Checking first and writing second keeps a refused directory untouched.
    if (problem = write_job_files(job.directory, files); !problem.empty()) {
        streams.err << command_name << problem << '\n';
        return exit_write_failed;
    }
    streams.out << "Wrote " << grid.points.size() << " design files and " << job_script_file << " to " << job.directory
                << ".\n"
                << job_readme(job);
    return exit_ok;
}

// The directory is checked and then written. Each file's name is printed with its point's values;
// the loop pairs files[p] with grid.points[p] by index.
int emit_designs(const SweepOptions& options, const SweepGrid& grid, CommandStreams streams)
{
    const std::vector<JobFile> files = point_design_files(grid);
    if (const std::string problem = job_directory_problem(options.emit_directory, files); !problem.empty()) {
        streams.err << command_name << "--emit-designs " << options.emit_directory << ": " << problem << '\n';
        return exit_bad_input;
    }
    if (const std::string problem = write_job_files(options.emit_directory, files); !problem.empty()) {
        streams.err << command_name << problem << '\n';
        return exit_write_failed;
    }
    for (std::size_t p = 0; p < files.size(); ++p)
        streams.out << files[p].name << " " << point_values_text(grid.keys, grid.points[p].values) << '\n';
    return exit_ok;
}

// `point` counts from 1, since the line ends only when the last point reaches its last replicate.
// With 3 points of 250, "point 2 of 3: 200 of 250 replicates" stays open, and "point 3 of 3: 250
// of 250" ends the line.
std::function<void(int, int, int, int)> progress_printer(ProgressLine& line)
{
    return [&line](int point, int points, int done, int total) {
        if (done % 100 != 0 && done != total) return;
        line.show("point " + std::to_string(point) + " of " + std::to_string(points) + ": " + std::to_string(done) +
                      " of " + std::to_string(total) + " replicates",
                  point == points && done == total);
    };
}

int simulate(const SweepOptions& options, const SweepGrid& grid, int threads, CommandStreams streams,
             bool show_progress)
{
    SummarisedDiagnostics diagnostics(streams.err);
    ProgressLine progress(streams.err);
    // The last member is left at its default.
    SweepRunOptions run_options{threads, &diagnostics, show_progress ? progress_printer(progress) : nullptr, {}};
    SweepOutcome outcome = run_sweep(grid, run_options);
    progress.end();
    diagnostics.flush();
    // failed_point counts from 1, and 0 means every point was simulated, hence the index minus 1.
    if (outcome.failed_point != 0) {
        const SweepPoint& point = grid.points[static_cast<std::size_t>(outcome.failed_point - 1)];
        streams.err << command_name << "point " << outcome.failed_point << " ("
                    << point_values_text(grid.keys, point.values) << ") is not simulated: " << outcome.refusal
                    << "; no results file is written\n";
        return exit_refused;
    }
    const SweepResults sweep = sweep_results(grid, std::move(outcome.results));
    const std::vector<OutputFile> outputs = output_files(options);
    // With no file named, the CSV is printed on standard output instead.
    if (outputs.empty()) streams.out << sweep_csv(sweep) << std::flush;
    std::vector<std::string> texts;
    for (const OutputFile& file : outputs)
        texts.push_back(file.option == "--json" ? sweep_json(sweep) : sweep_csv(sweep));
    if (const std::string problem = write_output_files(outputs, texts); !problem.empty()) {
        streams.err << command_name << problem << '\n';
        return exit_write_failed;
    }
    return exit_ok;
}

// Everything is checked before the first point is simulated: the options,
// the output files, the design file and every point of the grid.
int sweep(const SweepOptions& options, CommandStreams streams, bool show_progress)
{
    int threads = 0;
    // The checks are chained so that only the first problem is reported.
    std::string problem = parse_threads(options.threads, threads);
    if (problem.empty()) problem = option_conflict(options);
    if (problem.empty()) problem = check_output_files(output_files(options), options.design_path);
    // The variations are parsed in any case, but their refusal counts only when the earlier checks
    // passed.
    auto variations = parse_variations(options.variations);
    if (problem.empty())
        if (const std::string* refused = std::get_if<std::string>(&variations)) problem = *refused;
    if (!problem.empty()) {
        streams.err << command_name << problem << '\n';
        return exit_bad_input;
    }
    // The design text is not loaded here; build_sweep_grid works from it for each point.
    const DesignFileReading reading = read_design_file(options.design_path);
    if (reading.problem) {
        streams.err << describe(options.design_path, *reading.problem) << '\n';
        return exit_bad_input;
    }
    // The variant holds the vector here, since a refusal already returned above.
    const SweepGrid grid = build_sweep_grid(reading.contents, std::get<std::vector<Variation>>(variations));
    // A single refused point stops the whole sweep. Every refused point is listed with the count
    // of refused points out of all points.
    if (!grid.refused.empty()) {
        streams.err << command_name << grid.refused.size() << " of " << grid.points.size()
                    << " points are refused; nothing is simulated:\n";
        for (const RefusedPoint& point : grid.refused) streams.err << describe_refused_point(grid, point) << '\n';
        return exit_bad_input;
    }
    // Each of these is a message when nonempty, and either one refuses the sweep.
    for (const std::string& pointless : {grid.unread_key, grid.shared_stream})
        if (!pointless.empty()) {
            streams.err << command_name << "--vary " << one_line_text(pointless) << '\n';
            return exit_bad_input;
        }
    // option_conflict has already refused the case of both being given.
    if (options.slurm_option->count() != 0) return write_slurm_job(options, grid, streams);
    if (options.emit_option->count() != 0) return emit_designs(options, grid, streams);
    return simulate(options, grid, threads, streams, show_progress);
}

} // namespace

// Each --vary takes one value and every occurrence is kept, one per key of the grid. The options
// live in a shared_ptr that the callback captures.
void add_sweep_command(CLI::App& app, CommandStreams streams, bool show_progress, int& status)
{
    auto options = std::make_shared<SweepOptions>();
    CLI::App* command = app.add_subcommand(
        "sweep", "Simulate a design at every combination of the values of some of its keys (layout of the files "
                 "in docs/sweeps.md)");
    command->add_option("design", options->design_path, "Design file (TOML), as 'trialsim-batch run' takes it")
        ->required();
    command
        ->add_option("--vary", options->variations,
                     "KEY=FROM:TO:STEP for a key that holds one number, or KEY='TEXT|TEXT|...' with the texts of "
                     "the field; KEY is a design-file key, section.key where wanted. Give --vary again for every "
                     "combination with another key; at most 10000 points")
        ->required()
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->type_name("KEY=VALUES");
    options->json_option = command->add_option("--json", options->json_path,
                                               "Save each point's values and its whole results document as JSON");
    options->csv_option = command->add_option("--csv", options->csv_path,
                                              "Save one row per point and statistic as CSV (printed on "
                                              "standard output when neither file is named)");
    command->add_option("--threads", options->threads, threads_help())->type_name("N");
    options->emit_option =
        command
            ->add_option("--emit-designs", options->emit_directory,
                         "Write each point's design file into DIR (created if needed) instead of simulating")
            ->type_name("DIR");
    options->slurm_option =
        command
            ->add_option("--slurm", options->slurm_directory,
                         "Simulate nothing: write into DIR one design file per point and sweep.sbatch, a "
                         "Slurm job array with one "
                         "task per point; 'trialsim-batch collect DIR' then joins the results")
            ->type_name("DIR");
    options->max_running_option =
        command->add_option("--slurm-max-running", options->max_running, "Let Slurm run at most M of the tasks at once")
            ->type_name("M");
    options->slurm_batch_option = command
                                      ->add_option("--slurm-batch", options->slurm_batch,
                                                   "The trialsim-batch that the tasks run, where the "
                                                   "cluster's nodes find it (default: this one)")
                                      ->type_name("PATH");
    command->callback([options, streams, show_progress, &status] { status = sweep(*options, streams, show_progress); });
}

} // namespace trialsim::batch
