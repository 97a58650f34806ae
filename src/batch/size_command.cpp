#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/command.h"
#include "design_files/design_file.h"
#include "design_files/design_loading.h"
#include "batch/summarised_diagnostics.h"
#include "batch/thread_option.h"
#include "design/trial_design.h"
#include "engine/simulation_run.h"
#include "results/real_text.h"
#include "sweep/point_run.h"
#include "sweep/sample_size_search.h"
#include "sweep/sweep_grid.h"
#include "sweep/vary_spec.h"

namespace trialsim::batch
{

namespace
{

struct SizeOptions {
    std::string design_path;
    double target = 0;
    int statistic = 1;
    std::string over = "accrual_rate";
    std::optional<double> smallest_value;
    std::optional<double> largest_value;
    std::string threads = "0";
};

constexpr const char* command_name = "trialsim-batch size: ";

// The varied quantity and the one held fixed; their product is the sample size.
struct Accrual {
    VariedKey varied;
    std::string fixed_name;
    float fixed = 0;
};

// A design whose varied key has one text, ready to be simulated.
struct SizedDesign {
    std::string value;
    std::string design_text;
};

int sample_size_of(const TrialDesign& design)
{
    const float subjects = design.accrual_rate * design.accrual_period;
    return subjects < static_cast<float>(largest_sample_size + 1) ? static_cast<int>(subjects)
                                                                  : largest_sample_size + 1;
}

std::optional<SizedDesign> sized(const DesignFileContents& base, const Accrual& accrual,
                                 const std::string& value, int size)
{
    TrialDesign design;
    if (load_design_contents(point_contents(base, {accrual.varied}, {value}), design)) return std::nullopt;
    if (sample_size_of(design) != size) return std::nullopt;
    return SizedDesign{value, write_design_file(design)};
}

// The shortest text of the varied key that gives `size` subjects with the
// other held fixed, as the design multiplies them in single precision.
std::optional<SizedDesign> design_for_size(const DesignFileContents& base, const Accrual& accrual, int size)
{
    const double exact = size / static_cast<double>(accrual.fixed);
    char text[64];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, exact);
        if (auto design = sized(base, accrual, text, size)) return design;
    }
    float value = std::nextafter(static_cast<float>(exact), 0.0f);
    for (int step = 0; step < 8; ++step, value = std::nextafter(value, 1e30f)) {
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
        if (auto design = sized(base, accrual, text, size)) return design;
    }
    return std::nullopt;
}

std::string power_text(const PowerEstimate& estimate)
{
    return shortest_text(estimate.power) + " ± " + shortest_text(estimate.se);
}

class SizeRun
{
  public:
    SizeRun(const SizeOptions& options, const DesignFileContents& base, const Accrual& accrual, int threads,
            CommandStreams streams, bool show_progress)
        : options_(options), base_(base), accrual_(accrual), threads_(threads), streams_(streams),
          show_progress_(show_progress), diagnostics_(streams.err)
    {
    }

    PowerEstimate power_at(int size)
    {
        const std::optional<SizedDesign> design = design_for_size(base_, accrual_, size);
        if (!design) return {0, 0}; // no text gives the size: counted as not reaching
        values_[size] = design->value;
        PointRunOptions point{threads_, &diagnostics_, nullptr, nullptr};
        if (show_progress_)
            point.progress = [this, size](int done, int total) {
                if (done % 100 != 0 && done != total) return;
                streams_.err << "\rsample size " << size << ": " << done << " of " << total
                             << " replicates   " << std::flush;
            };
        const PointRun run = simulate_design_text(design->design_text, point);
        if (show_progress_) streams_.err << '\r' << std::string(60, ' ') << '\r' << std::flush;
        if (!run.simulated)
            refusal_ =
                refusal_.empty() ? accrual_.varied.name + " " + design->value + ": " + run.refusal : refusal_;
        if (!run.simulated) return {0, 0};
        const StatisticResults& statistic =
            run.results.statistics[static_cast<std::size_t>(options_.statistic - 1)];
        return {statistic.power.value_or(0), statistic.power_se.value_or(0)};
    }

    std::string describe_size(int size) const
    {
        const auto value = values_.find(size);
        return std::to_string(size) + " subjects (" + accrual_.varied.name + " " +
               (value == values_.end() ? "?" : value->second) + ", " + accrual_.fixed_name + " " +
               shortest_text(accrual_.fixed) + ")";
    }

    const std::string& refusal() const { return refusal_; }
    void flush() { diagnostics_.flush(); }

  private:
    const SizeOptions& options_;
    const DesignFileContents& base_;
    const Accrual& accrual_;
    int threads_;
    CommandStreams streams_;
    bool show_progress_;
    SummarisedDiagnostics diagnostics_;
    std::map<int, std::string> values_;
    std::string refusal_;
};

void report_neighbours(const SampleSizeSearch& search, const SizeRun& run, const SizeOptions& options,
                       std::ostream& out)
{
    std::vector<PowerEstimate> near{search.powers.at(search.chosen)};
    for (const int size : {search.chosen - 1, search.chosen + 1}) {
        const auto found = search.powers.find(size);
        if (found == search.powers.end()) continue;
        out << (size < search.chosen ? "  next smaller: " : "  next larger:  ") << run.describe_size(size)
            << ": power " << power_text(found->second) << '\n';
        near.push_back(found->second);
    }
    const long long needed = simulations_to_settle(near, options.target);
    if (needed == 0) return;
    out << "Warning: the target " << shortest_text(options.target)
        << " lies within two standard errors of these powers, so the choice is not settled";
    if (needed > 0)
        out << "; about " << needed << " simulations (num_simulations) would settle it\n";
    else
        out << "; a power equals the target, and more simulations would move it to one side\n";
}

int size_range(const SizeOptions& options, const Accrual& accrual, int& smallest, int& largest,
               CommandStreams streams)
{
    smallest = 1;
    largest = largest_sample_size;
    const auto size_of = [&](double value) {
        const float product = static_cast<float>(value) * accrual.fixed;
        return product < static_cast<float>(largest_sample_size + 1) ? static_cast<int>(product)
                                                                     : largest_sample_size;
    };
    if (options.smallest_value) smallest = std::max(1, size_of(*options.smallest_value));
    if (options.largest_value) largest = size_of(*options.largest_value);
    if (smallest <= largest) return exit_ok;
    streams.err << command_name << "--min and --max give no sample size from 1 to 7000 between them\n";
    return exit_bad_input;
}

int size(const SizeOptions& options, CommandStreams streams, bool show_progress)
{
    int threads = 0;
    if (const std::string problem = parse_threads(options.threads, threads); !problem.empty()) {
        streams.err << command_name << problem << '\n';
        return exit_bad_input;
    }
    if (!(options.target > 0 && options.target <= 1)) {
        streams.err << command_name << "--target-power: " << shortest_text(options.target)
                    << " is not a power above 0 and at most 1\n";
        return exit_bad_input;
    }
    const DesignFileReading reading = read_design_file(options.design_path);
    auto design = std::make_unique<TrialDesign>();
    std::optional<DesignFileProblem> problem = reading.problem;
    if (!problem) problem = load_design_contents(reading.contents, *design);
    if (problem) {
        streams.err << describe(options.design_path, *problem) << '\n';
        return exit_bad_input;
    }
    if (options.statistic < 1 || options.statistic > design->num_statistics) {
        streams.err << command_name << "--statistic: the design has " << design->num_statistics
                    << " statistics, numbered from 1\n";
        return exit_bad_input;
    }
    const bool over_rate = options.over == "accrual_rate";
    const Accrual accrual{std::get<VariedKey>(find_varied_key(options.over)),
                          over_rate ? "accrual_period" : "accrual_rate",
                          over_rate ? design->accrual_period : design->accrual_rate};
    int smallest = 0;
    int largest = 0;
    if (const int status = size_range(options, accrual, smallest, largest, streams); status != exit_ok)
        return status;

    SizeRun run(options, reading.contents, accrual, threads, streams, show_progress);
    SampleSizeSearch search =
        search_sample_size(smallest, largest, sample_size_of(*design), options.target,
                           [&run](int n) { return run.power_at(n); });
    run.flush();
    if (!run.refusal().empty()) {
        streams.err << command_name << "a design of the search is not simulated: " << run.refusal() << '\n';
        return exit_refused;
    }
    const std::string statistic = "statistic " + std::to_string(options.statistic);
    if (!search.reached) {
        streams.out << "No sample size up to " << run.describe_size(search.chosen) << " reaches power "
                    << shortest_text(options.target) << " for " << statistic << ": its power there is "
                    << power_text(search.powers.at(search.chosen)) << ".\n";
        return exit_refused;
    }
    streams.out << "Sample size " << run.describe_size(search.chosen) << ": power of " << statistic << " = "
                << power_text(search.powers.at(search.chosen)) << ", target " << shortest_text(options.target)
                << '\n';
    if (search.chosen + 1 <= largest && search.powers.count(search.chosen + 1) == 0) {
        search.powers[search.chosen + 1] = run.power_at(search.chosen + 1);
        run.flush();
    }
    report_neighbours(search, run, options, streams.out);
    streams.out << std::flush;
    return exit_ok;
}

} // namespace

void add_size_command(CLI::App& app, CommandStreams streams, bool show_progress, int& status)
{
    auto options = std::make_shared<SizeOptions>();
    CLI::App* command = app.add_subcommand(
        "size",
        "Find the smallest sample size whose simulated power reaches a target, varying the accrual rate "
        "or period");
    command
        ->add_option("design", options->design_path, "Design file (TOML), as 'trialsim-batch run' takes it")
        ->required();
    command->add_option("--target-power", options->target, "The power to reach, e.g. 0.8")->required();
    command->add_option("--statistic", options->statistic, "The statistic whose power counts (default 1)")
        ->type_name("I");
    command
        ->add_option("--over", options->over,
                     "The key varied; the other is held fixed (default accrual_rate)")
        ->check(CLI::IsMember({"accrual_rate", "accrual_period"}));
    command->add_option("--min", options->smallest_value, "The smallest value of the varied key to try");
    command->add_option("--max", options->largest_value,
                        "The largest value to try (the sample size is at most 7000 in any case)");
    command->add_option("--threads", options->threads, threads_help())->type_name("N");
    command->callback(
        [options, streams, show_progress, &status] { status = size(*options, streams, show_progress); });
}

} // namespace trialsim::batch
