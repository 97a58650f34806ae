/*
 * Turns a diagnostic into its report line, with one fixed text for each kind; only v0_too_large
 * carries a value, the number of its statistic.
 */
#include "report/diagnostics.h"

#include "report/free_format.h"

namespace trialsim {

std::string diagnostic_line(const Diagnostic& diagnostic)
{
    switch (diagnostic.kind) {
    case DiagnosticKind::v0_too_large: return free_line({"The", diagnostic.statistic, "   th v0 is too large."});
    case DiagnosticKind::tmpp_too_small: return free_line({"tmpp too small"});
    case DiagnosticKind::rmlp_too_small: return free_line({"rmlp too small"});
    }
    return {};
}

} // namespace trialsim
