#include "batch/stream_option.h"

#include <system_error>
#include <variant>

#include "design/design_keys.h"
#include "design/trial_design.h"
#include "numerics/subtractive_generator.h"
#include "files/bounded_file_reading.h"
#include "files/one_line_text.h"
#include "results/results_reading.h"

namespace trialsim::batch {

namespace {

// A results file is a few kilobytes; this leaves room for hand-made ones.
constexpr std::size_t largest_results_file = 16u << 20;

std::string reading_failure(const FileReading& reading)
{
    switch (reading.failure) {
    case FileReadFailure::directory: return "is a directory";
    case FileReadFailure::too_large: return "is larger than 16 MiB";
    case FileReadFailure::cannot_open:
    case FileReadFailure::cannot_read:
        return "cannot be read (" + std::error_code(reading.error, std::generic_category()).message() + ")";
    case FileReadFailure::none: break;
    }
    return {};
}

/// The reason the dialog gives for refusing `seed` as typed, or nothing.
Refusal seed_refusal(int seed)
{
    const auto& rule = std::get<CountRule>(design_key(DesignCategory::interim_analysis, "seed").rule);
    return rule.check != nullptr ? rule.check(seed) : Refusal{};
}

/// Why the run of `run` cannot be the run of `design` started where it
/// started, or an empty string. The stream itself was checked as it was read
/// (a generator's state that drawing can leave).
std::string mismatch(const RunResults& run, const TrialDesign& design)
{
    if (const auto difference = design_block_difference(run, design)) {
        if (difference->key.empty()) return "it holds the run of another design";
        return "it holds the run of another design (" + difference->key + " is \"" + difference->in_design +
               "\" in the design file, \"" + difference->in_results + "\" in the results file)";
    }
    if (const Refusal reason = seed_refusal(run.seed); !reason.empty())
        return "its seed " + std::to_string(run.seed) + " is refused (" + std::string(reason) + ")";
    // Without a stream_start the run started the stream at the design's own seed.
    if (!run.stream_start && run.seed != design.seed)
        return "its run started the stream at seed " + std::to_string(run.seed) + ", its design's seed is " +
               std::to_string(design.seed) + ", and it has no stream_start";
    return {};
}

} // namespace

std::string start_stream_from(const std::string& path, TrialDesign& design, SubtractiveGenerator& generator)
{
    const FileReading reading = read_bounded_file(path, largest_results_file);
    if (reading.failure != FileReadFailure::none)
        return "--stream-from: " + one_line_text(path) + ": " + reading_failure(reading);
    const Reading<RunResults> results = parse_results_json(reading.text);
    if (const auto* problem = std::get_if<std::string>(&results))
        return "--stream-from: " + one_line_text(path) + ": " + *problem;
    const RunResults& run = std::get<RunResults>(results);
    if (const std::string problem = mismatch(run, design); !problem.empty())
        return "--stream-from: " + one_line_text(path) + ": " + problem;
    // After a negative seed the desktop program goes on from 1: the file's
    // seed is the one that run started from, not the design file's.
    design.seed = run.seed;
    generator = run.stream_start.value_or(SubtractiveGenerator{});
    return {};
}

} // namespace trialsim::batch
