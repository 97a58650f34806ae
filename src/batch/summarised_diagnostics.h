#pragma once
// The batch tool's diagnostic lines on standard error. A run can note the
// same diagnostic once per replicate, thousands of times; this sink words
// each (report/diagnostics.h), holds the lines back and writes each distinct
// line once, in the order of its first appearance, with the number of times
// it came when that is more than one:
//     The           1   th v0 is too large. (repeated 37 times)
// Diagnostics are called in from one thread at a time (the run combines
// replicates in order on its calling thread).

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "report/diagnostics.h"

namespace trialsim::batch {

class SummarisedDiagnostics final : public DiagnosticSink {
public:
    explicit SummarisedDiagnostics(std::ostream& out) : out_(out) {}
    SummarisedDiagnostics(const SummarisedDiagnostics&) = delete;
    SummarisedDiagnostics& operator=(const SummarisedDiagnostics&) = delete;
    /// Writes whatever is still held.
    ~SummarisedDiagnostics() override { flush(); }

    void note(const Diagnostic& diagnostic) override;
    /// A line of the caller's own, held and counted as the diagnostics' are.
    void write_line(std::string_view line);

    /// Writes the lines held so far, each once with its count, and forgets them.
    void flush();

private:
    struct Held {
        std::string text;
        long long count = 0;
    };
    std::ostream& out_;
    std::vector<Held> held_;                             // in order of first appearance
    std::unordered_map<std::string, std::size_t> index_; // text -> place in held_
};

} // namespace trialsim::batch
