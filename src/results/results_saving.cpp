/*
 * Picks JSON or CSV from a file name, renders the results in that format and writes them through
 * the atomic file writer.
 */
#include "results/results_saving.h"

#include <algorithm>
#include <cctype>

#include "files/atomic_file_writer.h"
#include "results/results_csv.h"
#include "results/results_json.h"

namespace trialsim {

// Compares the last four characters, lowercased, with ".csv": "RUN.CSV" gives csv, while "a.json"
// and the three-character "csv" give json.
ResultsFormat results_format_for(std::string_view path)
{
    constexpr std::string_view csv = ".csv";
    if (path.size() < csv.size()) return ResultsFormat::json;
    const std::string_view ending = path.substr(path.size() - csv.size());
    const bool is_csv = std::equal(ending.begin(), ending.end(), csv.begin(),
                                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return is_csv ? ResultsFormat::csv : ResultsFormat::json;
}

std::string results_text(const RunResults& results, ResultsFormat format)
{
    return format == ResultsFormat::csv ? results_csv(results) : results_json(results);
}

// An empty problem is returned unchanged, so the empty string still means success.
std::string save_results_file(const RunResults& results, ResultsFormat format, const std::string& path)
{
    const std::string problem = write_file_atomically(path, results_text(results, format));
    return problem.empty() ? problem : path + ": " + problem;
}

} // namespace trialsim
