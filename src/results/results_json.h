#pragma once
// The results of a run as a JSON document (layout in docs/results-files.md).

#include <string>

namespace trialsim {

struct RunResults;

/// The document, indented by two blanks, ending with a line feed. Integers
/// are JSON integers; reals are written so that they read back to the same
/// double; a real taken from the design (single precision, such as rho or an
/// analysis time) is written as its shortest decimal, which reads back to
/// the same single-precision number. Nothing to average or divide by is null.
std::string results_json(const RunResults& results);

} // namespace trialsim
