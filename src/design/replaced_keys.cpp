/*
 * Lists keys that a design option makes the design ignore, each with a predicate on the design and
 * a reason; replacing_option finds a key by name and returns its reason while the predicate holds.
 */
#include "design/replaced_keys.h"

#include <array>

#include "design/accrual_pieces.h"
#include "design/trial_design.h"

namespace trialsim {

namespace {

struct ReplacedKey {
    std::string_view name;
    bool (*replaced)(const TrialDesign& design);
    std::string_view reason;
};

bool analyses_at_events(const TrialDesign& design) { return design.event_driven != 0; }

constexpr std::string_view pieces_reason = "the design accrues in pieces (accrual_lengths, accrual_rates) instead";

constexpr std::array<ReplacedKey, 3> replaced_keys{{
    {"analysis_times", analyses_at_events, "the analyses are at numbers of events (analysis_events) instead"},
    {"accrual_period", uses_accrual_pieces, pieces_reason},
    {"accrual_rate", uses_accrual_pieces, pieces_reason},
}};

} // namespace

// Names in the table are distinct, so at most one entry can match; an unknown name, or an option
// not in use, gives an empty view.
std::string_view replacing_option(const TrialDesign& design, std::string_view name)
{
    for (const ReplacedKey& key : replaced_keys)
        if (key.name == name && key.replaced(design)) return key.reason;
    return {};
}

} // namespace trialsim
