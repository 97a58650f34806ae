#pragma once
// The engine's diagnostics in words. The engine notes a few conditions as
// facts (boundaries/diagnostic.h) for numbered "output units" (4: hazard-ratio
// inversion, 6: boundary update) that nothing in the report shows; these are
// their lines, and the sinks that write them where a caller wants them.

#include <string>
#include <vector>

#include "boundaries/diagnostic.h"

namespace trialsim {

/// The diagnostic's line in the free format (one leading blank):
/// " The           1   th v0 is too large.", " tmpp too small", " rmlp too small".
std::string diagnostic_line(const Diagnostic& diagnostic);

/// Keeps every diagnostic's line in memory, for tests and for callers that
/// show them later.
class CollectedDiagnostics final : public DiagnosticSink {
public:
    struct Line {
        int unit;
        std::string text;
    };
    void note(const Diagnostic& diagnostic) override
    {
        lines.push_back({diagnostic_unit(diagnostic.kind), diagnostic_line(diagnostic)});
    }
    std::vector<Line> lines;
};

} // namespace trialsim
