#include "design/worked_out_values.h"

#include <memory>

#include "design/design_choices.h"
#include "design/design_keys.h"
#include "design/entry_acceptance.h"
#include "design/trial_design.h"

namespace trialsim {

namespace {

/// The entry texts of a design as its categories were confirmed.
class ConfirmedTexts final : public EntrySource {
public:
    explicit ConfirmedTexts(const TrialDesign& confirmed) : confirmed_(confirmed) {}
    std::string_view text(const DesignKey& key) override { return key.read(confirmed_); }

private:
    const TrialDesign& confirmed_;
};

/// The key that holds the b a run may raise, or nullptr when the method has none.
const DesignKey* raised_b_key(const TrialDesign& design)
{
    if (design.boundary_method == method_haybittle) return &design_key(DesignCategory::stop_boundaries, "haybittle_b");
    if (design.boundary_method == method_use_function && design.use_function == use_siegmund)
        return &design_key(DesignCategory::stop_boundaries, "siegmund_b");
    return nullptr;
}

} // namespace

bool design_options_differ(const TrialDesign& a, const TrialDesign& b)
{
    for (const DesignKey& key : design_keys())
        if (key.category == DesignCategory::design_options && key.read(a) != key.read(b)) return true;
    return false;
}

void forget_worked_out_values(TrialDesign& design, const TrialDesign& confirmed)
{
    // Each key is read into a scratch copy, whose entry texts are thrown
    // away: the dialogs keep showing what they show.
    auto scratch = std::make_unique<TrialDesign>(design);
    ConfirmedTexts texts(confirmed);
    if (design.statistics_complete == 1) {
        if (!accept_key(design_key(DesignCategory::test_statistics, "variance_min"), texts, *scratch))
            design.variance_min = scratch->variance_min;
        if (!accept_key(design_key(DesignCategory::test_statistics, "variance_max"), texts, *scratch))
            design.variance_max = scratch->variance_max;
    }
    if (design.boundary_complete == 1)
        if (const DesignKey* b = raised_b_key(design); b != nullptr && !accept_key(*b, texts, *scratch))
            design.boundary_b = scratch->boundary_b;
}

} // namespace trialsim
