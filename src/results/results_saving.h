#pragma once
// The results files of a run, as the batch tool and the desktop program save them.

#include <string>
#include <string_view>

namespace trialsim {

struct RunResults;

enum class ResultsFormat { json, csv };

/// CSV for a file name ending in ".csv" (in any case), JSON otherwise.
ResultsFormat results_format_for(std::string_view path);

/// The file's text: the JSON document or the CSV table.
std::string results_text(const RunResults& results, ResultsFormat format);

/// Writes `results` to `path` in `format` through the atomic file writer, so
/// that a failure never leaves a half-written file; an empty string on
/// success, otherwise "PATH: what went wrong".
std::string save_results_file(const RunResults& results, ResultsFormat format, const std::string& path);

} // namespace trialsim
