#pragma once
// OK of an input dialog as a plain function: texts in, the design's values
// (or the first refusal) out. The dialogs read the texts from their edit
// controls and show a refusal in a message box; design files, sweeps and the
// batch tool read them from a file and report the refusal with its section
// and key. Both go through these functions, so a design file is refused
// exactly when the dialogs would refuse its texts.

#include <optional>
#include <string>
#include <string_view>

#include "design/design_keys.h"

namespace trialsim {

/// Where OK reads a key's text: an edit control, a design file.
class EntrySource {
public:
    /// The text of `key` as typed, whole: OK refuses one longer than the
    /// key's width.
    virtual std::string_view text(const DesignKey& key) = 0;

protected:
    ~EntrySource() = default;
};

inline constexpr std::string_view not_valid_text = "Entries are NOT valid.";
inline constexpr std::string_view not_complete_text = "Entries are NOT complete.";

enum class EntryProblem {
    not_valid,      // not_valid_text
    not_complete,   // not_complete_text
    analyses_first, // a boundary method that needs the interim analysis category confirmed first
};

/// Why OK was refused: the key it was reading (nullptr when none) and, for
/// some values that are not valid, the reason in a few words.
struct EntryRefusal {
    EntryProblem problem = EntryProblem::not_valid;
    const DesignKey* key = nullptr;
    std::string reason;
};

/// What OK did: nothing refused (the category's flag is then 1), or the refusal.
using Acceptance = std::optional<EntryRefusal>;

/// Reads, checks, normalises and stores one key, then its entry text. A
/// refused key stores nothing.
Acceptance accept_key(const DesignKey& key, EntrySource& source, TrialDesign& design);

/// OK of a dialog that reads every key of its category in order (interim
/// analysis, test statistics, censoring functions, noncompliance rates,
/// design options):
/// clears the category's flag, stores key by key up to the first refused one
/// (earlier keys keep what they got) and sets the flag when none was refused.
/// The design options are stored all or none: a refused option leaves every
/// option, and their flag, as they were, since options left half-stored
/// would run without the flag telling.
Acceptance accept_category(DesignCategory category, EntrySource& source, TrialDesign& design);

/// "Next" of the boundary method dialog: clears the category's flag, stores
/// the method and refuses methods 1 and 4 before the number of analyses is
/// confirmed.
Acceptance accept_boundary_method(int method, TrialDesign& design);

/// OK of method 1 (Slud and Wei): the errors e(1..k), kept as running sums in
/// cumulative_error, whose total must be within 1.0E-6 of the type I error.
/// The sums and the text stay stored even when the total misses it.
Acceptance accept_error_spending(EntrySource& source, TrialDesign& design);

/// OK of method 2: the use function, then b for Siegmund's.
Acceptance accept_use_function(int use_function, EntrySource& source, TrialDesign& design);

/// OK of method 3: the common boundary b.
Acceptance accept_haybittle_b(EntrySource& source, TrialDesign& design);

/// OK of method 4: the upper boundaries, then the futility answer (a futility
/// stop makes a two-sided test one-sided) and the futility boundaries.
Acceptance accept_user_boundaries(int futility, EntrySource& source, TrialDesign& design);

/// OK of the survival functions: both curves' counts and cutpoints, then the
/// way the alternative is given and only that way's key.
Acceptance accept_survival_functions(int alternative_way, EntrySource& source, TrialDesign& design);

} // namespace trialsim
