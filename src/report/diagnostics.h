#pragma once
// Where the engine's informational diagnostic lines go. The engine writes a
// few lines to numbered "output units" (4: hazard-ratio inversion, 6: boundary
// update) that nothing in the report shows; the caller decides where they end
// up. A sink must never block or fail a run.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace trialsim {

inline constexpr int diagnostics_unit_curves = 4;
inline constexpr int diagnostics_unit_boundaries = 6;

class DiagnosticSink {
public:
    virtual ~DiagnosticSink() = default;
    /// One whole line as laid out by the writer (free format: one leading blank).
    virtual void write_line(int unit, std::string_view line) = 0;
};

/// Drops every line.
class NullDiagnostics final : public DiagnosticSink {
public:
    void write_line(int, std::string_view) override {}
};

/// Writes each line to a stream, e.g. standard error for the batch tool.
class StreamDiagnostics final : public DiagnosticSink {
public:
    explicit StreamDiagnostics(std::ostream& out) : out_(out) {}
    void write_line(int, std::string_view line) override { out_ << line << '\n'; }

private:
    std::ostream& out_;
};

/// Keeps every line in memory, for tests and for callers that show them later.
class CollectedDiagnostics final : public DiagnosticSink {
public:
    struct Line {
        int unit;
        std::string text;
    };
    void write_line(int unit, std::string_view line) override { lines.push_back({unit, std::string(line)}); }
    std::vector<Line> lines;
};

} // namespace trialsim
