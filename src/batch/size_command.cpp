#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/command.h"
#include "batch/output_files.h"
#include "batch/summarised_diagnostics.h"
#include "batch/thread_option.h"
#include "design/sample_size.h"
#include "design/trial_design.h"
#include "design_files/design_file.h"
#include "design_files/design_loading.h"
#include "engine/simulation_run.h"
#include "results/real_text.h"
#include "sweep/point_run.h"
#include "sweep/sample_size_search.h"
#include "sweep/size_document.h"
#include "sweep/size_points.h"
#include "sweep/sweep_grid.h"
#include "sweep/variation.h"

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
    std::optional<double> width;
    std::string json_path;
    std::string threads = "0";
};

constexpr const char* command_name = "trialsim-batch size: ";
// Without --max, the final analysis time goes up to this many times the design's.
constexpr double longest_time_factor = 16;

// The final analysis time as the answer is given: rounded up to 4 significant
// digits, so that the fitted power there still reaches the target.
double time_answer(double time)
{
    const double unit = std::pow(10.0, std::floor(std::log10(time)) - 3);
    return std::ceil(time / unit - 1e-9) * unit;
}

class SizeRun
{
  public:
    SizeRun(const SizeOptions& options, const DesignFileContents& base, const SizeKey& varied, int seed,
            int threads, CommandStreams streams, bool show_progress)
        : options_(options), base_(base), varied_(varied), seed_(seed), threads_(threads), streams_(streams),
          show_progress_(show_progress), diagnostics_(streams.err)
    {
    }

    PointPower power_at(double value, int number)
    {
        const int seed = point_seed(seed_, number);
        seeds_.push_back(seed);
        if (!refusal_.empty()) return {};
        const DesignFileContents seeded =
            point_contents(base_, {std::get<VariedKey>(find_varied_key("seed"))}, {std::to_string(seed)});
        const std::optional<SizedDesign> design = size_point_design(seeded, varied_, value);
        if (!design) {
            refusal_ = "no text of " + varied_.key.name + " gives " + shortest_text(value);
            return {};
        }
        PointRunOptions point{threads_, &diagnostics_, nullptr, nullptr};
        if (show_progress_)
            point.progress = [this, number](int done, int total) {
                if (done % 100 != 0 && done != total) return;
                streams_.err << "\rpoint " << number + 1 << ": " << done << " of " << total
                             << " replicates   " << std::flush;
            };
        const PointRun run = simulate_design(design->design, point);
        if (show_progress_) streams_.err << '\r' << std::string(60, ' ') << '\r' << std::flush;
        if (!run.simulated) {
            refusal_ = varied_.key.name + " " + design->value + ": " + run.refusal;
            return {};
        }
        const StatisticResults& statistic =
            run.results.statistics[static_cast<std::size_t>(options_.statistic - 1)];
        return {static_cast<int>(std::lround(statistic.power.value_or(0) * run.results.num_simulations)),
                run.results.num_simulations, statistic.expected_events_at_stop.value_or(0)};
    }

    // The value's text, its sample size, and for the accrual keys the fixed one.
    SizedValue describe(double value) const
    {
        const std::optional<SizedDesign> design = size_point_design(base_, varied_, value);
        if (!varied_.accrual) return {design ? design->value : "?", value, std::nullopt};
        return {design ? design->value : "?", value, static_cast<int>(value)};
    }

    std::string words(double value) const
    {
        const SizedValue sized = describe(value);
        if (varied_.accrual)
            return std::to_string(*sized.sample_size) + " subjects (" + varied_.key.name + " " + sized.text +
                   ", " + varied_.fixed_name + " " + shortest_text(varied_.fixed) + ")";
        return shortest_text(value) + " (analysis_times " + sized.text + ")";
    }

    const std::string& refusal() const { return refusal_; }
    const std::vector<int>& seeds() const { return seeds_; }
    void flush() { diagnostics_.flush(); }

  private:
    const SizeOptions& options_;
    const DesignFileContents& base_;
    const SizeKey& varied_;
    int seed_;
    int threads_;
    CommandStreams streams_;
    bool show_progress_;
    SummarisedDiagnostics diagnostics_;
    std::vector<int> seeds_;
    std::string refusal_;
};

std::string power_text(double power, double se)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f ± %.3g", power, se);
    return text;
}

bool finite_positive(const std::optional<double>& value)
{
    return !value || (std::isfinite(*value) && *value > 0);
}

// The range of the search, in subjects for the accrual keys and in years for the final analysis time.
std::optional<SearchRange> search_range(const SizeOptions& options, const SizeKey& varied,
                                        const TrialDesign& design, CommandStreams streams)
{
    for (const auto& [name, value] :
         {std::pair{"--min", options.smallest_value}, {"--max", options.largest_value}})
        if (!finite_positive(value)) {
            streams.err << command_name << name << ": " << shortest_text(*value)
                        << " is not a finite value above 0\n";
            return std::nullopt;
        }
    SearchRange range;
    if (varied.accrual) {
        const auto size_of = [&](double value) {
            return accrued_subjects(static_cast<float>(value), varied.fixed);
        };
        range = {1, largest_sample_size, static_cast<double>(design_sample_size(design)), true};
        if (options.smallest_value) range.smallest = std::max(1, size_of(*options.smallest_value));
        if (options.largest_value)
            range.largest = std::min(largest_sample_size, size_of(*options.largest_value));
        if (range.smallest > largest_sample_size) {
            streams.err << command_name << "--min " << shortest_text(*options.smallest_value)
                        << " gives more than 7000 subjects\n";
            return std::nullopt;
        }
    } else {
        const double final_time = design.analysis_times[design.num_analyses];
        const double earlier = design.num_analyses > 1 ? design.analysis_times[design.num_analyses - 1] : 0;
        range = {earlier > 0 ? earlier * (1 + 1e-4) : final_time / 64, final_time * longest_time_factor,
                 final_time, false};
        if (options.smallest_value) range.smallest = std::max(range.smallest, *options.smallest_value);
        if (options.largest_value) range.largest = *options.largest_value;
    }
    if (range.smallest <= range.largest) return range;
    streams.err << command_name << "--min and --max leave no value to search between them\n";
    return std::nullopt;
}

// The events at the answer: a straight line through the fitted points' expected events.
double events_at(const SampleSizeSearch& search, double value)
{
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const SearchPoint& point : search.points) {
        if (!point.fitted) continue;
        n += 1;
        sx += point.value;
        sy += point.power.events;
        sxx += point.value * point.value;
        sxy += point.value * point.power.events;
    }
    const double spread = n * sxx - sx * sx;
    if (!(spread > 0)) return n > 0 ? sy / n : 0;
    const double slope = (n * sxy - sx * sy) / spread;
    return sy / n + slope * (value - sx / n);
}

std::string status_name(SearchOutcome outcome)
{
    switch (outcome) {
    case SearchOutcome::found:
        return "found";
    case SearchOutcome::smallest_reaches:
        return "smallest_reaches";
    case SearchOutcome::largest_falls_short:
        return "largest_falls_short";
    case SearchOutcome::no_rise:
        return "no_rise";
    }
    return "";
}

// The answer as given: whole subjects rounded up, or a time rounded up to 4 digits; the interval rounded
// outwards.
void fill_answer(const SampleSizeSearch& search, const SearchRange& range, const SizeOptions& options,
                 const SizeRun& run, SizeDocument& document)
{
    const auto outward = [&](double value, bool up) {
        if (range.whole)
            value = up ? std::ceil(value - 1e-9) : std::floor(value + 1e-9);
        else {
            const double unit = std::pow(10.0, std::floor(std::log10(value)) - 3);
            value = (up ? std::ceil(value / unit - 1e-9) : std::floor(value / unit + 1e-9)) * unit;
        }
        return std::clamp(value, range.smallest, range.largest);
    };
    const double answer =
        range.whole ? outward(search.answer, true) : std::min(time_answer(search.answer), range.largest);
    document.answer = run.describe(answer);
    document.lower = run.describe(outward(search.lower, false));
    document.upper = run.describe(outward(search.upper, true));
    const FittedPower power = fitted_power(search.fit, std::sqrt(answer));
    document.power = power.power;
    document.power_se = power.se;
    document.events = events_at(search, answer);
    const double wanted = options.width
                              ? *options.width
                              : (range.whole ? std::max(1.0, std::round(0.02 * answer)) : 0.02 * answer);
    document.wanted_width = wanted;
    document.simulations_for_width =
        simulations_for_width(document.num_simulations, search.upper - search.lower, wanted);
}

void write_found(const SizeDocument& document, const SampleSizeSearch& search, const SizeRun& run,
                 const SizeKey& varied, std::ostream& out)
{
    const std::string statistic = "statistic " + std::to_string(document.statistic);
    const double answer = document.answer->value;
    out << (varied.accrual ? "Sample size " : "Final analysis time ") << run.words(answer) << ": power of "
        << statistic << " = " << power_text(*document.power, *document.power_se) << ", target "
        << shortest_text(document.target_power) << '\n';
    const std::string unit = varied.accrual ? " subjects" : "";
    out << "  95% interval: " << shortest_text(document.lower->value) << " to "
        << shortest_text(document.upper->value) << unit << '\n';
    if (varied.accrual)
        for (const double size : {answer - 1, answer + 1}) {
            if (size < 1 || size > largest_sample_size) continue;
            const FittedPower power = fitted_power(search.fit, std::sqrt(size));
            out << (size < answer ? "  next smaller: " : "  next larger:  ") << shortest_text(size)
                << " subjects: power " << power_text(power.power, power.se) << '\n';
        }
    char events[32];
    std::snprintf(events, sizeof events, "%.1f", *document.events);
    out << "  expected events at the stop: " << events << '\n';
    int fitted = 0;
    for (const SearchPoint& point : search.points)
        fitted += point.fitted ? 1 : 0;
    out << "  The powers are read from a probit fit of the power on the square root of the "
        << (varied.accrual ? "sample size" : "final analysis time") << " over " << fitted << " of "
        << search.points.size() << " points, each of " << document.num_simulations
        << " simulations from its own seed (" << document.point_seeds.at(0) << ", "
        << document.point_seeds.at(1) << ", ...).\n";
    out << "  About " << *document.simulations_for_width
        << " simulations per point (num_simulations) would narrow the interval to "
        << significant_text(*document.wanted_width, 3) << unit << ".\n";
}

// Says what the search found; the exit status.
int report_outcome(const SampleSizeSearch& search, const SearchRange& range, const SizeOptions& options,
                   const SizeKey& varied, const SizeRun& run, SizeDocument& document, std::ostream& out)
{
    const std::string statistic = "statistic " + std::to_string(options.statistic);
    if (search.outcome == SearchOutcome::found) {
        fill_answer(search, range, options, run, document);
        write_found(document, search, run, varied, out);
        return exit_ok;
    }
    if (search.outcome == SearchOutcome::smallest_reaches) {
        document.answer = run.describe(search.answer);
        out << "Already the smallest value searched, " << run.words(search.answer) << ", reaches power "
            << shortest_text(options.target) << " for " << statistic << ".\n";
        return exit_ok;
    }
    if (search.outcome == SearchOutcome::largest_falls_short) {
        const PointPower& last = search.points.back().power;
        const double power = static_cast<double>(last.rejections) / last.simulations;
        out << "No value up to " << run.words(search.answer) << " reaches power "
            << shortest_text(options.target) << " for " << statistic << ": its power there is "
            << power_text(power, std::sqrt(power * (1 - power) / last.simulations)) << ".\n";
        return exit_refused;
    }
    out << "The power of " << statistic << " does not rise with " << varied.key.name
        << " over the values simulated; no value is claimed.\n";
    return exit_refused;
}

int size(const SizeOptions& options, CommandStreams streams, bool show_progress)
{
    int threads = 0;
    if (const std::string problem = parse_threads(options.threads, threads); !problem.empty()) {
        streams.err << command_name << problem << '\n';
        return exit_bad_input;
    }
    if (!(options.target > 0 && options.target < 1)) {
        streams.err << command_name << "--target-power: " << shortest_text(options.target)
                    << " is not a power above 0 and below 1\n";
        return exit_bad_input;
    }
    if (!finite_positive(options.width)) {
        streams.err << command_name << "--width: " << shortest_text(*options.width)
                    << " is not a finite value above 0\n";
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
    const auto found = find_size_key(options.over, *design, reading.contents);
    if (const auto* refusal = std::get_if<std::string>(&found)) {
        streams.err << command_name << *refusal << '\n';
        return exit_bad_input;
    }
    const SizeKey* varied = &std::get<SizeKey>(found);
    const std::optional<SearchRange> range = search_range(options, *varied, *design, streams);
    if (!range) return exit_bad_input;
    std::vector<OutputFile> outputs;
    if (!options.json_path.empty()) outputs.push_back({"--json", options.json_path});
    std::string refused = check_output_files(outputs, options.design_path);
    if (refused.empty()) refused = check_standard_output(outputs, "the summary");
    if (!refused.empty()) {
        streams.err << command_name << refused << '\n';
        return exit_bad_input;
    }

    SizeRun run(options, reading.contents, *varied, design->seed, threads, streams, show_progress);
    const SampleSizeSearch search = search_sample_size(
        *range, options.target, [&run](double value, int number) { return run.power_at(value, number); });
    run.flush();
    if (!run.refusal().empty()) {
        streams.err << command_name << "a design of the search is not simulated: " << run.refusal() << '\n';
        return exit_refused;
    }
    SizeDocument document;
    document.target_power = options.target;
    document.statistic = options.statistic;
    document.over = varied->key.name;
    document.quantity = varied->accrual ? "sample_size" : "final_analysis_time";
    document.status = status_name(search.outcome);
    document.num_simulations = design->num_simulations;
    document.fit = search.fit;
    document.points = search.points;
    document.point_seeds = run.seeds();
    const int status = report_outcome(search, *range, options, *varied, run, document, streams.out);
    streams.out << std::flush;
    for (const OutputFile& file : outputs)
        if (const std::string failure = write_output_file(file, size_document_text(document));
            !failure.empty()) {
            streams.err << command_name << failure << '\n';
            return exit_write_failed;
        }
    return status;
}

} // namespace

void add_size_command(CLI::App& app, CommandStreams streams, bool show_progress, int& status)
{
    auto options = std::make_shared<SizeOptions>();
    CLI::App* command = app.add_subcommand(
        "size",
        "Find the sample size (or accrual period, or final analysis time) at which the simulated power "
        "reaches a target, from a probit fit over independent points");
    command
        ->add_option("design", options->design_path, "Design file (TOML), as 'trialsim-batch run' takes it")
        ->required();
    command->add_option("--target-power", options->target, "The power to reach, e.g. 0.8")->required();
    command->add_option("--statistic", options->statistic, "The statistic whose power counts (default 1)")
        ->type_name("I");
    command->add_option("--over", options->over,
                        "The key varied: accrual_rate (default) or accrual_period, the other held fixed, or "
                        "analysis_times (its final time)");
    command->add_option("--min", options->smallest_value, "The smallest value of the varied key to try");
    command->add_option("--max", options->largest_value,
                        "The largest value to try (the sample size is at most 7000 in any case)");
    command->add_option(
        "--width", options->width,
        "The width of interval for which to say the simulations needed (default 2% of the answer)");
    command->add_option("--json", options->json_path, "Also write the answer, the fit and the points as JSON")
        ->type_name("FILE");
    command->add_option("--threads", options->threads, threads_help())->type_name("N");
    command->callback(
        [options, streams, show_progress, &status] { status = size(*options, streams, show_progress); });
}

} // namespace trialsim::batch
