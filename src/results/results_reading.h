#pragma once
// Reading a results document (docs/results-files.md) back into the structure
// it was written from, for the programs that draw it and for collecting a
// sweep's Slurm tasks. A document that is not one is refused with one phrase
// that names the problem.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "results/run_results.h"
#include "results/sweep_results.h"

namespace trialsim {

/// A result or the reason it could not be had.
template <typename T> using Reading = std::variant<T, std::string>;

/// The results document `text`: the format tag must be "trialsim-results",
/// the version no newer than this program's, and every field present with
/// the type the layout gives it (a real may be null where the layout allows).
Reading<RunResults> parse_results_json(std::string_view text);

/// A results document that another process wrote, such as a Slurm task's
/// result: read as parse_results_json reads it, and told whether it is
/// recognisably a results document at all, a JSON object of this format and
/// version with the sample size and each statistic's rho, tau, power and
/// means (numbers or null), so that a refusal can say whether the whole text
/// is something else or one field of a results document is wrong.
struct ResultsDocumentReading {
    bool recognised = false;
    Reading<RunResults> results;
};
ResultsDocumentReading read_results_document(std::string_view text);

/// A sweep document: {"format":"trialsim-sweep","version":1,"program_version",
/// "varied":[names],"points":[{"values":{name: text},"results":{results document}}]}.
Reading<SweepResults> parse_sweep_json(std::string_view text);

/// Either document, told apart by its format tag.
using ChartInput = std::variant<RunResults, SweepResults>;
Reading<ChartInput> parse_chart_input(std::string_view text);

} // namespace trialsim
