/*
 * Registers the "run" and "default" subcommands on a CLI11 app. For "run", CLI11 fills a shared
 * RunOptions and the callback passes it to run(). run() checks the thread count, the output files
 * and the design, and sets up the random stream from --stream-from or from the design's seed. It
 * then simulates with held diagnostics and an optional progress line, and prints or saves the
 * report. The JSON and CSV results are saved only when the design was simulated. The exit status
 * reaches the caller through the `status` reference that the callback sets.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/command.h"
#include "batch/output_files.h"
#include "batch/progress_line.h"
#include "batch/stream_option.h"
#include "batch/summarised_diagnostics.h"
#include "engine/information_check.h"
#include "report/results_lines.h"
#include "batch/thread_option.h"
#include "design/default_design.h"
#include "design/trial_design.h"
#include "design_files/design_file.h"
#include "design_files/design_loading.h"
#include "engine/run_options.h"
#include "engine/run_services.h"
#include "files/one_line_text.h"
#include "numerics/subtractive_generator.h"
#include "report/report_text.h"
#include "report/refusal_lines.h"
#include "report/reported_run.h"
#include "report/seed_note.h"
#include "report/simulation_report.h"
#include "results/results_saving.h"
#include "results/run_results.h"

namespace trialsim::batch {

namespace {

// CLI11 writes the parsed values into these members. Each Option pointer is set in add_run_command
// before parsing, and its count() tells whether the option was given at all.
struct RunOptions {
    std::string design_path;
    std::string output_path;
    std::string json_path;
    std::string csv_path;
    std::string stream_from;   // a results file whose run's stream start is taken
    std::string threads = "0"; // checked by hand: CLI11's range message is unreadable
    CLI::Option* output_option = nullptr;
    CLI::Option* json_option = nullptr;
    CLI::Option* csv_option = nullptr;
    CLI::Option* stream_option = nullptr; // given, even as "", the file is read
};

// Goes by count() and not by an empty path, so `--json ""` still enters the list and meets the
// checks that follow. The order is fixed: --output, then --json, then --csv.
std::vector<OutputFile> output_files(const RunOptions& options)
{
    std::vector<OutputFile> files;
    if (options.output_option->count() != 0) files.push_back({"--output", options.output_path});
    if (options.json_option->count() != 0) files.push_back({"--json", options.json_path});
    if (options.csv_option->count() != 0) files.push_back({"--csv", options.csv_path});
    return files;
}

// The report of --output (CR LF records: the file that the desktop program
// saves) or the results of --json and --csv.
std::string output_text(const OutputFile& file, const SimulationReport& report, const RunResults& results)
{
    // The option name picks the text. Anything other than --json or --csv, which here can only be
    // --output, gets the report.
    if (file.option == "--json") return results_text(results, ResultsFormat::json);
    if (file.option == "--csv") return results_text(results, ResultsFormat::csv);
    // The report for a file uses CR LF line ends; on standard output, in run(), it uses "\n".
    return report_text(report, "\r\n");
}

// Writes the files (the report's, and the results' when the design was simulated) all or none.
int write_output_files(const std::vector<OutputFile>& outputs, const SimulationReport& report,
                       const SimulationResults& results, std::ostream& err)
{
    // A refused design has no results to summarise. The empty RunResults is never written, because
    // the loop below skips every results file in that case.
    const RunResults summary = results.simulated ? summarize_run(results) : RunResults{};
    std::vector<OutputFile> written;
    std::vector<std::string> texts;
    for (const OutputFile& file : outputs) {
        // For a refused design only the report is kept, since the report says why it was refused.
        if (file.option != "--output" && !results.simulated) continue;
        written.push_back(file);
        texts.push_back(output_text(file, report, summary));
    }
    // The two-vector overload from output_files.h; a nonempty string describes the failure.
    if (const std::string problem = write_output_files(written, texts); !problem.empty()) {
        err << "trialsim-batch run: " << problem << '\n';
        return exit_write_failed;
    }
    // Some files were dropped. For example, `--output r.txt --json r.json` with a refused design
    // writes r.txt, has 1 of 2 files written and exits with exit_refused.
    if (written.size() < outputs.size()) {
        err << "trialsim-batch run: the design was not simulated (the report says why); no results file is "
               "written\n";
        return exit_refused;
    }
    return exit_ok;
}

// The lambda keeps a reference to `line`, so the ProgressLine must outlive the simulation that
// calls it. With 250 replicates it shows 100, 200 and 250, and only 250 ends the line.
std::function<void(int, int)> progress_printer(ProgressLine& line)
{
    return [&line](int done, int total) {
        if (done % 100 != 0 && done != total) return;
        line.show(std::to_string(done) + " of " + std::to_string(total) + " replicates", done == total);
    };
}

// Everything the user gave is checked before the simulation, which may take
// long: the options, the output files and the design.
int run(const RunOptions& options, CommandStreams streams, bool show_progress)
{
    int threads = 0;
    if (const std::string problem = parse_threads(options.threads, threads); !problem.empty()) {
        streams.err << "trialsim-batch run: " << problem << '\n';
        return exit_bad_input;
    }
    const std::vector<OutputFile> outputs = output_files(options);
    // Without --output the report goes to standard output, which no other file may be then.
    std::string refused = check_output_files(outputs, options.design_path);
    // The standard-output check runs only when the file check passed, so a single problem is
    // reported.
    if (refused.empty() && options.output_option->count() == 0) refused = check_standard_output(outputs, "the report");
    if (!refused.empty()) {
        streams.err << "trialsim-batch run: " << refused << '\n';
        return exit_bad_input;
    }
    // The design is read only after the options and output files have passed.
    TrialDesign design;
    if (auto problem = load_design_file(options.design_path, design)) {
        streams.err << describe(options.design_path, *problem) << '\n';
        return exit_bad_input;
    }
    auto report = std::make_unique<SimulationReport>();
    // A default generator is also what start_stream_from leaves when the results file has no
    // stream_start; the run then starts the stream at design.seed.
    SubtractiveGenerator generator;
    // start_stream_from may replace design.seed. The seed note is therefore given only on the
    // other branch.
    if (options.stream_option->count() != 0) {
        if (const std::string problem = start_stream_from(options.stream_from, design, generator); !problem.empty()) {
            streams.err << "trialsim-batch run: " << problem << '\n';
            return exit_bad_input;
        }
    } else if (const std::string note = seed_stream_note(design.seed); !note.empty()) {
        // Only a run that starts its stream from the design's seed draws what the seed gives.
        streams.err << one_line_text(options.design_path) << ": " << note << '\n';
    }
    // Both the held diagnostics and the progress line write to standard error.
    SummarisedDiagnostics diagnostics(streams.err);
    ProgressLine progress(streams.err);
    // The services are the sink, default run options and the progress callback; nullptr means no
    // progress is shown.
    RunServices services{diagnostics, {}, show_progress ? progress_printer(progress) : nullptr};
    services.options.threads = threads;
    // Fills *report. When the design is refused, results.simulated is false and results.refused
    // holds the reason, which is used below.
    const SimulationResults results = run_reported_simulation(design, *report, generator, services);
    // The progress line is ended before the held diagnostics are written, so the first diagnostic
    // starts a line of its own.
    progress.end();
    diagnostics.flush();
    for (const InformationGap& gap : information_gaps(results))
        streams.err << "trialsim-batch run: " << information_gap_note(gap) << '\n';

    // The report goes to standard output before any file is written, so a later write failure does
    // not stop it from being printed.
    if (options.output_option->count() == 0) streams.out << report_text(*report, "\n") << std::flush;
    const int written = write_output_files(outputs, *report, results, streams.err);
    // For a refused design with only the report asked for, `written` is exit_ok. The code falls
    // through here, so a refusal always ends in exit_refused.
    if (written == exit_write_failed || results.simulated) return written;
    // The report that says why the run refused the design has been written;
    // standard error says it too.
    streams.err << one_line_text(options.design_path) << ": " << refusal_text(*results.refused) << '\n';
    return exit_refused;
}

} // namespace

// The options live in a shared_ptr that the callback captures, so they outlive this function while
// CLI11 writes into them. `status` must outlive parsing, because CLI11 calls the callback during
// parsing, after "run" and its options are read.
void add_run_command(CLI::App& app, CommandStreams streams, bool show_progress, int& status)
{
    auto options = std::make_shared<RunOptions>();
    CLI::App* command =
        app.add_subcommand("run", "Simulate a design file and print its report (the report the desktop program shows)");
    command
        ->add_option("design", options->design_path,
                     "Design file (TOML), as written by 'trialsim-batch default'; [stop_boundaries] method "
                     "is required")
        ->required();
    options->output_option =
        command->add_option("--output,-o", options->output_path,
                            "Save the report to this file instead, as the desktop program saves it (CR LF "
                            "line ends). The file is "
                            "replaced whole or not at all, keeps its permissions, and a symbolic link is "
                            "written through; a device "
                            "or pipe is written directly; the design file itself is refused");
    options->json_option = command->add_option(
        "--json", options->json_path,
        "Also save what happened at each analysis, per statistic, as JSON (layout in docs/results-files.md); "
        "written as --output is");
    options->csv_option = command->add_option(
        "--csv", options->csv_path,
        "Also save what happened at each analysis as CSV, one row per statistic and analysis; written as "
        "--output is");
    options->stream_option =
        command
            ->add_option("--stream-from", options->stream_from,
                         "Start the random stream where the run of this results file (JSON) started it: its seed "
                         "and its stream_start. Repeats a desktop run that continued an earlier run's stream, "
                         "report and results files alike (docs/simulation-runs.md)")
            ->type_name("RESULTS");
    command
        ->add_option("--threads", options->threads,
                     "Threads that evaluate replicates (default 0: one per processor core); at most " +
                         std::to_string(max_run_threads) +
                         " and the number of replicates are used, larger numbers are taken as that. The report "
                         "is the same")
        ->type_name("N");
    command->callback([options, streams, show_progress, &status] { status = run(*options, streams, show_progress); });
}

// Loads the default design and prints it in the design-file format; the status is always exit_ok.
void add_default_command(CLI::App& app, CommandStreams streams, int& status)
{
    CLI::App* command = app.add_subcommand("default", "Print the default design as a design file");
    command->callback([streams, &status] {
        TrialDesign design;
        load_default_design(design);
        streams.out << write_design_file(design);
        status = exit_ok;
    });
}

} // namespace trialsim::batch
