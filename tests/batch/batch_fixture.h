#pragma once
// trialsim-batch as main() runs it, on string streams, and design files
// written from the default design with a few texts changed, in a scratch
// directory of the test's own. The one way the tests run the batch commands.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch/command.h"
#include "files/scratch_directory.h"
#include "report/seed_note.h"

namespace trialsim::batch::testing_support {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

/// trialsim-batch on string streams; `terminal`: as main() runs it when
/// standard error is a terminal (with its progress line).
inline Outcome batch(const std::vector<std::string>& args, bool terminal = false)
{
    std::ostringstream out;
    std::ostringstream err;
    std::vector<const char*> argv{"trialsim-batch"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    Outcome outcome;
    outcome.status = run_batch(static_cast<int>(argv.size()), argv.data(), {out, err}, terminal);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

/// Standard error without the lines that say where a statistic's observed
/// information at the last analysis is off its null variance (the default
/// design's first statistic is, under its crossing alternative), for tests
/// about the other lines.
inline std::string without_information_notes(const std::string& err)
{
    std::istringstream lines(err);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("trialsim-batch run: statistic ", 0) != 0) kept += line + '\n';
    return kept;
}

/// The line `run` writes to standard error first for `design_path` when the
/// design keeps the default design's seed, 666, which shares its random stream.
inline std::string default_seed_note(const std::string& design_path)
{
    return design_path + ": " + seed_stream_note(666) + "\n";
}

using TextChanges = std::vector<std::pair<std::string, std::string>>;

/// The changes to the default design that make it one logrank statistic with
/// an exponential control curve (`cutpoints` and `survival` as typed), the
/// treatment curve by one hazard ratio, and neither censoring nor crossover:
/// the proportional-hazards setting of rpact and Schoenfeld's formula.
inline TextChanges exponential_logrank_changes(const std::string& intervals, const std::string& cutpoints,
                                               const std::string& survival, const std::string& hazard_ratio)
{
    return {
        {"num_statistics = '2'", "num_statistics = '1'"},
        {"rho = '0, 1'", "rho = '0'"},
        {"tau = '0, 0'", "tau = '0'"},
        {"variance_min = '0, 0'", "variance_min = '0'"},
        {"variance_max = '0, 0'", "variance_max = '0'"},
        {"alt_method = 1", "alt_method = 2"},
        {"baseline_intervals = '2'", "baseline_intervals = '" + intervals + "'"},
        {"baseline_cutpoints = '5, 8'", "baseline_cutpoints = '" + cutpoints + "'"},
        {"baseline_survival = '0.5, 0'", "baseline_survival = '" + survival + "'"},
        {"alt_intervals = '3'", "alt_intervals = '1'"},
        {"alt_cutpoints = '1, 3, 8'", "alt_cutpoints = '10'"},
        {"hazard_ratios = ''", "hazard_ratios = '" + hazard_ratio + "'"},
        {"cens_control_intervals = '2'", "cens_control_intervals = '1'"},
        {"cens_control_cutpoints = '5, 8'", "cens_control_cutpoints = '10'"},
        {"cens_control_survival = '0.933, 0'", "cens_control_survival = '1'"},
        {"cens_treat_intervals = '2'", "cens_treat_intervals = '1'"},
        {"cens_treat_cutpoints = '5, 8'", "cens_treat_cutpoints = '10'"},
        {"cens_treat_survival = '0.937, 0'", "cens_treat_survival = '1'"},
        {"dropin_points = '5'", "dropin_points = '1'"},
        {"dropin_times = '0, 1, 2, 3, 4'", "dropin_times = '0'"},
        {"dropin_rates = '0.03, 0.03, 0.03, 0.03, 0.03'", "dropin_rates = '0'"},
        {"dropout_points = '5'", "dropout_points = '1'"},
        {"dropout_times = '0, 1, 2, 3, 4'", "dropout_times = '0'"},
        {"dropout_rates = '0.1, 0.1, 0.1, 0.1, 0.1'", "dropout_rates = '0'"},
    };
}

class DesignFileFixture : public ::testing::Test {
protected:
    std::string write_file(const std::string& name, const std::string& text) const
    {
        return scratch_.write(name, text);
    }

    static std::string read_file(const std::string& path) { return file_text(path); }

    // The default design with `from` replaced by `to` in its file.
    std::string default_design_with(const std::string& from, const std::string& to) const
    {
        return default_design_with(TextChanges{{from, to}});
    }

    // The default design with each `from` replaced by its `to`.
    std::string default_design_with(const TextChanges& changes) const
    {
        std::string text = batch({"default"}).out;
        for (const auto& [from, to] : changes) {
            const auto at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        return write_file("design.toml", text);
    }

    const std::filesystem::path& directory() const { return scratch_.path(); }

    ScratchDirectory scratch_;
};

} // namespace trialsim::batch::testing_support
