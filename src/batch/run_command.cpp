#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
#include <string>

#include "batch/command.h"
#include "batch/design_confirmation.h"
#include "batch/design_file.h"
#include "design/default_design.h"
#include "design/trial_design.h"
#include "engine/run_services.h"
#include "engine/simulation_run.h"
#include "engine/subtractive_generator.h"
#include "platform/headless/headless_dialog_layer.h"
#include "report/diagnostics.h"
#include "report/report_text.h"
#include "report/simulation_report.h"

namespace trialsim::batch {

namespace {

struct RunOptions {
    std::string design_path;
    std::string output_path;
    int threads = 0;  // 0: one per processor core
};

// The design as the dialogs leave it, or a problem naming the file's field.
std::optional<DesignFileProblem> load_design(const std::string& path, TrialDesign& design)
{
    const DesignFileReading reading = read_design_file(path);
    if (reading.problem) return reading.problem;
    HeadlessDialogLayer layer;
    if (auto problem = confirm_design_file(reading.contents, design, layer)) return problem;
    if (!(design.accrual_rate * design.accrual_period < static_cast<float>(largest_sample_size + 1)))
        return DesignFileProblem{"interim_analysis", "accrual_rate",
                                 "the sample size (accrual period times accrual rate) is above 7000"};
    return std::nullopt;
}

std::function<void(int, int)> progress_printer(std::ostream& err)
{
    return [&err](int done, int total) {
        if (done % 100 != 0 && done != total) return;
        err << "\r" << done << " of " << total << " replicates" << (done == total ? "\n" : "") << std::flush;
    };
}

int run(const RunOptions& options, CommandStreams streams, bool show_progress)
{
    TrialDesign design;
    if (auto problem = load_design(options.design_path, design)) {
        streams.err << describe(options.design_path, *problem) << '\n';
        return exit_bad_input;
    }
    auto report = std::make_unique<SimulationReport>();
    SubtractiveGenerator generator;
    StreamDiagnostics diagnostics(streams.err);
    RunServices services{diagnostics, {}, show_progress ? progress_printer(streams.err) : nullptr};
    services.options.threads = options.threads;
    run_simulation(design, *report, generator, services);

    if (options.output_path.empty()) {
        streams.out << report_text(*report, "\n") << std::flush;
        return exit_ok;
    }
    if (const std::string error = save_report_text(*report, options.output_path); !error.empty()) {
        streams.err << error << '\n';
        return exit_bad_input;
    }
    return exit_ok;
}

} // namespace

void add_run_command(CLI::App& app, CommandStreams streams, bool show_progress, int& status)
{
    auto options = std::make_shared<RunOptions>();
    CLI::App* command = app.add_subcommand(
        "run", "Simulate a design file and print its report (the report the desktop program shows)");
    command->add_option("design", options->design_path, "Design file (TOML), as written by 'trialsim-batch default'")
        ->required();
    command->add_option("--output,-o", options->output_path,
                        "Save the report to this file instead, as the desktop program saves it (CR LF line ends)");
    command
        ->add_option("--threads", options->threads,
                     "Threads that evaluate replicates (default: one per processor core); the report is the same")
        ->check(CLI::NonNegativeNumber);
    command->callback([options, streams, show_progress, &status] { status = run(*options, streams, show_progress); });
}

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
