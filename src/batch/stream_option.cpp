#include "batch/stream_option.h"

#include <system_error>
#include <variant>

#include "design/trial_design.h"
#include "numerics/subtractive_generator.h"
#include "files/bounded_file_reading.h"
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

} // namespace

std::string start_stream_from(const std::string& path, TrialDesign& design, SubtractiveGenerator& generator)
{
    const FileReading reading = read_bounded_file(path, largest_results_file);
    if (reading.failure != FileReadFailure::none) return "--stream-from: " + path + ": " + reading_failure(reading);
    const Reading<RunResults> results = parse_results_json(reading.text);
    if (const auto* problem = std::get_if<std::string>(&results)) return "--stream-from: " + path + ": " + *problem;
    const RunResults& run = std::get<RunResults>(results);
    // After a negative seed the desktop program goes on from 1: the file's
    // seed is the one that run started from, not the design file's.
    design.seed = run.seed;
    generator = run.stream_start.value_or(SubtractiveGenerator{});
    return {};
}

} // namespace trialsim::batch
