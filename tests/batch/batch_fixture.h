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
