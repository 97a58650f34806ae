#pragma once
// The engine's informational diagnostics, as facts. A few conditions of the
// boundary update and of the survival curves are noted on the way and carried
// on from; nothing in the report shows them. The caller decides where they go
// and how they read (report/diagnostics.h words them). They live here, in the
// lowest layer that notes one, so that the boundaries and the engine share one
// sink. A sink must never block or fail a run.

namespace trialsim {

enum class DiagnosticKind {
    v0_too_large,   // a statistic's information is below its minimum at the final analysis
    tmpp_too_small, // hazard-ratio inversion: the baseline survival at a change point is nearly 0
    rmlp_too_small, // hazard-ratio inversion: the product of the pieces passed is nearly 0
};

struct Diagnostic {
    DiagnosticKind kind = DiagnosticKind::v0_too_large;
    int statistic = 0; // v0_too_large: the statistic, 1..5
    friend bool operator==(const Diagnostic&, const Diagnostic&) = default;
};

/// The numbered output unit a diagnostic belongs to: 4 for the hazard-ratio
/// inversion, 6 for the boundary update.
inline constexpr int diagnostics_unit_curves = 4;
inline constexpr int diagnostics_unit_boundaries = 6;
constexpr int diagnostic_unit(DiagnosticKind kind)
{
    return kind == DiagnosticKind::v0_too_large ? diagnostics_unit_boundaries : diagnostics_unit_curves;
}

class DiagnosticSink {
public:
    virtual ~DiagnosticSink() = default;
    virtual void note(const Diagnostic& diagnostic) = 0;
};

/// Drops every diagnostic.
class NullDiagnostics final : public DiagnosticSink {
public:
    void note(const Diagnostic&) override {}
};

} // namespace trialsim
