#pragma once
// The values of the design's radio choices that the program acts on, named
// once for the dialogs, design files, the engine and the report.

namespace trialsim {

enum BoundaryMethod : int {
    method_error_spending = 1, // Slud and Wei: the user's cumulative errors
    method_use_function = 2,   // Lan and DeMets
    method_haybittle = 3,      // constant b, the last look spends the rest
    method_user = 4,           // the user's boundaries as they are
};

enum UseFunction : int {
    use_obrien_fleming = 1,
    use_pocock = 2,
    use_linear = 3,
    use_siegmund = 4,
};

enum FutilityChoice : int {
    futility_no = 1,
    futility_yes = 2,
};

/// How the alternative survival curve is given.
enum AlternativeWay : int {
    alternative_by_probabilities = 1,
    alternative_by_hazard_ratios = 2,
};

/// Methods 1 and 4 take one value per analysis, so they need the number of
/// analyses confirmed first.
constexpr bool method_needs_analyses(int method) { return method == method_error_spending || method == method_user; }

} // namespace trialsim
