#pragma once
// Reading a results document (docs/results-files.md) back into the structure
// it was written from, for the programs that draw it. A document that is not
// one is refused with one phrase that names the problem.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "results/run_results.h"

namespace trialsim {

/// A result or the reason it could not be had.
template <typename T>
using Reading = std::variant<T, std::string>;

/// The results document `text`: the format tag must be "trialsim-results",
/// the version no newer than this program's, and every field present with
/// the type the layout gives it (a real may be null where the layout allows).
Reading<RunResults> parse_results_json(std::string_view text);

/// One point of a sweep: the varied settings' values, as typed, and the
/// results of the run with them.
struct SweepPointResults {
    std::vector<std::string> values;  // in the order of SweepResults::varied
    RunResults results;
};

inline constexpr int sweep_format_version = 1;
inline constexpr std::string_view sweep_format_tag = "trialsim-sweep";

/// The runs of a sweep over one or more design settings.
struct SweepResults {
    std::string program_version;
    std::vector<std::string> varied;  // the settings' names, the first one drawn along the x axis
    std::vector<SweepPointResults> points;
};

/// A sweep document: {"format":"trialsim-sweep","version":1,"program_version",
/// "varied":[names],"points":[{"values":{name: text},"results":{results document}}]}.
Reading<SweepResults> parse_sweep_json(std::string_view text);

/// Either document, told apart by its format tag.
using ChartInput = std::variant<RunResults, SweepResults>;
Reading<ChartInput> parse_chart_input(std::string_view text);

} // namespace trialsim
