/*
 * Registers the "size" subcommand, which looks for the value of one design key at which simulated
 * power reaches a target. size() checks the thread count and the request's numbers first. It then
 * reads and loads the design, has plan_size_search plan the search or refuse it, and checks the
 * --json file, all before anything is simulated. run_size_search simulates the points with held
 * diagnostics and an optional per-point progress line. The summary goes to standard output, the
 * JSON document to the named file, and the exit status tells whether an answer was reached.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "batch/command.h"
#include "batch/output_files.h"
#include "batch/summarised_diagnostics.h"
#include "batch/thread_option.h"
#include "design/trial_design.h"
#include "design_files/design_file.h"
#include "design_files/design_loading.h"
#include "sweep/size_document.h"
#include "sweep/size_run.h"
#include "sweep/size_wording.h"

namespace trialsim::batch {

namespace {

// CLI11 writes the search's own options straight into `request`.
struct SizeOptions {
    std::string design_path;
    SizeRequest request;
    std::string json_path;
    CLI::Option* json_option = nullptr; // given, even as "", the file is written
    std::string threads = "0";
};

constexpr const char* command_name = "trialsim-batch size: ";

int size(const SizeOptions& options, CommandStreams streams, bool show_progress)
{
    int threads = 0;
    if (const std::string problem = parse_threads(options.threads, threads); !problem.empty()) {
        streams.err << command_name << problem << '\n';
        return exit_bad_input;
    }
    if (const std::string problem = check_size_numbers(options.request); !problem.empty()) {
        streams.err << command_name << problem << '\n';
        return exit_bad_input;
    }
    // The file is read once. Its text is loaded into the design and is also passed to the planner
    // and the search, which work from that text.
    const DesignFileReading reading = read_design_file(options.design_path);
    auto design = std::make_unique<TrialDesign>();
    std::optional<DesignFileProblem> problem = reading.problem;
    // Loading happens only after a clean read, so at most one problem is reported.
    if (!problem) problem = load_design_contents(reading.contents, *design);
    if (problem) {
        streams.err << describe(options.design_path, *problem) << '\n';
        return exit_bad_input;
    }
    // The result is either the line that refuses the request or the plan.
    const auto planned = plan_size_search(options.request, *design, reading.contents);
    if (const auto* refusal = std::get_if<std::string>(&planned)) {
        streams.err << command_name << *refusal << '\n';
        return exit_bad_input;
    }
    const SizePlan& plan = std::get<SizePlan>(planned);
    std::vector<OutputFile> outputs;
    if (options.json_option->count() != 0) outputs.push_back({"--json", options.json_path});
    std::string refused = check_output_files(outputs, options.design_path);
    // The summary always goes to standard output, so the --json file is checked against it.
    if (refused.empty()) refused = check_standard_output(outputs, "the summary");
    if (!refused.empty()) {
        streams.err << command_name << refused << '\n';
        return exit_bad_input;
    }

    SummarisedDiagnostics diagnostics(streams.err);
    // When progress is not shown, `progress` and `point_ended` keep their defaults.
    SizeRunOptions run{threads, &diagnostics};
    if (show_progress) {
        // `number` counts from 0, so the first point shows as "point 1". The line is redrawn at
        // every 100th replicate and at the last one. The trailing spaces cover the tail of a
        // longer earlier line.
        run.progress = [streams](int number, int done, int total) {
            if (done % 100 != 0 && done != total) return;
            streams.err << "\rpoint " << number + 1 << ": " << done << " of " << total << " replicates   "
                        << std::flush;
        };
        // Blanks 60 columns and returns the cursor, so the next point, or later output, starts on
        // a clear line.
        run.point_ended = [streams] { streams.err << '\r' << std::string(60, ' ') << '\r' << std::flush; };
    }
    // The seed and the number of replicates per point come from the loaded design.
    const SizeOutcome outcome =
        run_size_search(options.request, plan, reading.contents, design->seed, design->num_simulations, run);
    diagnostics.flush();
    // A refused search prints no summary and writes no file.
    if (!outcome.refusal.empty()) {
        streams.err << command_name << size_refusal_text(outcome) << '\n';
        return exit_refused;
    }
    // The summary is printed before the file is written, so a write failure still leaves the
    // summary shown.
    streams.out << size_outcome_text(outcome, plan) << std::flush;
    for (const OutputFile& file : outputs)
        if (const std::string failure = write_output_file(file, size_document_text(outcome.document));
            !failure.empty()) {
            streams.err << command_name << failure << '\n';
            return exit_write_failed;
        }
    // A search that ran but reached no answer still prints and writes its results, yet exits with
    // exit_refused.
    return size_answered(outcome) ? exit_ok : exit_refused;
}

} // namespace

// The options are shared with the callback so that they outlive this function while CLI11 fills
// them.
void add_size_command(CLI::App& app, CommandStreams streams, bool show_progress, int& status)
{
    auto options = std::make_shared<SizeOptions>();
    CLI::App* command = app.add_subcommand(
        "size", "Find the sample size (or accrual period, final analysis time or count of events of the last "
                "analysis) at which the simulated power reaches a target, from a probit fit over independent points");
    command->add_option("design", options->design_path, "Design file (TOML), as 'trialsim-batch run' takes it")
        ->required();
    command->add_option("--target-power", options->request.target, "The power to reach, e.g. 0.8")->required();
    command->add_option("--statistic", options->request.statistic, "The statistic whose power counts (default 1)")
        ->type_name("I");
    command->add_option("--over", options->request.over,
                        "The key varied: accrual_rate (default) or accrual_period, the other held fixed, "
                        "analysis_times (its final time) or, for analyses at numbers of events, analysis_events "
                        "(the count of the last analysis)");
    command->add_flag("--keep-fractions", options->request.keep_fractions,
                      "With --over analysis_events: move the earlier counts with the last, each at its fraction of "
                      "the last count in the design (rounded to whole events), instead of holding them");
    command->add_option("--min", options->request.smallest_value, "The smallest value of the varied key to try");
    command->add_option("--max", options->request.largest_value,
                        ("The largest value to try (the sample size is at most " + std::to_string(largest_sample_size) +
                         " in any case)"));
    command->add_option("--width", options->request.width,
                        "The width of interval for which to say the simulations needed (default 2% of the answer)");
    options->json_option =
        command->add_option("--json", options->json_path, "Also write the answer, the fit and the points as JSON")
            ->type_name("FILE");
    command->add_option("--threads", options->threads, threads_help())->type_name("N");
    command->callback([options, streams, show_progress, &status] { status = size(*options, streams, show_progress); });
}

} // namespace trialsim::batch
