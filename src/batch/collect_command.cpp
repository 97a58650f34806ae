/*
 * Registers the "collect" subcommand, which joins the results of a sweep's Slurm job directory
 * into a JSON document, a CSV table, or both. add_collect_command keeps the parsed options in a
 * shared CollectOptions that the callback owns, and writes collect's exit status into the caller's
 * int. collect checks the output names before anything is read: not the job's points file, not
 * named twice, writable, an existing directory, and no file of the job. Only then does it call
 * collect_job. Every text is built in memory and written together, and the CSV goes to standard
 * output when no file is named.
 */
#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "batch/command.h"
#include "batch/output_files.h"
#include "files/one_line_text.h"
#include "results/sweep_document.h"
#include "sweep/slurm_job.h"

namespace trialsim::batch {

namespace {

// The option pointers let output_files ask CLI11 whether --json or --csv was given at all, not
// what path it holds; they are set in add_collect_command before any callback runs.
struct CollectOptions {
    std::string directory;
    std::string json_path;
    std::string csv_path;
    CLI::Option* json_option = nullptr;
    CLI::Option* csv_option = nullptr;
};

constexpr const char* command_name = "trialsim-batch collect: ";

// The order is always --json then --csv, and collect picks each file's text by its option, so
// texts stays aligned with this list.
std::vector<OutputFile> output_files(const CollectOptions& options)
{
    std::vector<OutputFile> files;
    if (options.json_option->count() != 0) files.push_back({"--json", options.json_path});
    if (options.csv_option->count() != 0) files.push_back({"--csv", options.csv_path});
    return files;
}

// Both files are made in memory from every task's result before either is
// written, so that a missing task leaves no file behind.
int collect(const CollectOptions& options, CommandStreams streams)
{
    const std::vector<OutputFile> outputs = output_files(options);
    // The points file inside the job directory is passed as the "input" to check_output_files, so
    // an output may not overwrite it.
    const std::string points_path = (std::filesystem::path(options.directory) / job_points_file).string();
    if (const std::string problem = check_output_files(outputs, points_path, "the job's list of points");
        !problem.empty()) {
        streams.err << command_name << problem << '\n';
        return exit_bad_input;
    }
    std::error_code error;
    // The error_code overload makes a missing or unreadable path return false instead of throwing,
    // so both cases get the same one-line refusal.
    if (!std::filesystem::is_directory(options.directory, error)) {
        streams.err << command_name << options.directory << ": is not a directory\n";
        return exit_bad_input;
    }
    for (const OutputFile& file : outputs)
        if (is_job_file(options.directory, file.path)) {
            streams.err << command_name << file.option << " " << file.path
                        << ": is a file of the job; name a file outside it or of another name\n";
            return exit_bad_input;
        }
    auto collected = collect_job(options.directory);
    // collect_job yields either a list of problems or the joined results. Every problem is
    // printed, each made into one line, and the command stops before any output is touched.
    if (const auto* problems = std::get_if<std::vector<std::string>>(&collected)) {
        for (const std::string& problem : *problems) streams.err << command_name << one_line_text(problem) << '\n';
        streams.err << command_name << "no file is written\n";
        return exit_write_failed;
    }
    const SweepResults& sweep = std::get<SweepResults>(collected);
    std::vector<std::string> texts;
    for (const OutputFile& file : outputs)
        texts.push_back(file.option == "--json" ? sweep_json(sweep) : sweep_csv(sweep));
    // With neither option named, outputs is empty, so write_output_files below writes nothing and
    // returns an empty string.
    if (outputs.empty()) streams.out << sweep_csv(sweep) << std::flush;
    if (const std::string problem = write_output_files(outputs, texts); !problem.empty()) {
        streams.err << command_name << problem << '\n';
        return exit_write_failed;
    }
    return exit_ok;
}

} // namespace

void add_collect_command(CLI::App& app, CommandStreams streams, int& status)
{
    auto options = std::make_shared<CollectOptions>();
    CLI::App* command = app.add_subcommand(
        "collect", "Join the results of a sweep's Slurm tasks into the files that a local sweep writes");
    command->add_option("directory", options->directory, "The job directory of 'trialsim-batch sweep --slurm DIR'")
        ->required();
    options->json_option = command->add_option("--json", options->json_path, "Save the sweep's JSON document");
    options->csv_option = command->add_option(
        "--csv", options->csv_path, "Save the sweep's CSV table (printed on standard output when neither is named)");
    // status is captured by reference, so the caller's int must outlive command-line parsing; the
    // shared_ptr keeps options alive after this function returns.
    command->callback([options, streams, &status] { status = collect(*options, streams); });
}

} // namespace trialsim::batch
