#pragma once
// The design options as a test types them: texts by key name, confirmed by
// the options' OK.

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "design/entry_acceptance.h"
#include "design/trial_design.h"

namespace trialsim::testing_support {

/// The design options' texts by key name; a key without one reads as blank.
class OptionTexts final : public EntrySource {
public:
    explicit OptionTexts(std::map<std::string, std::string> texts) : texts_(std::move(texts)) {}

    std::string_view text(const DesignKey& key) override
    {
        const auto found = texts_.find(std::string(key.name));
        return found == texts_.end() ? std::string_view{} : std::string_view(found->second);
    }

private:
    std::map<std::string, std::string> texts_;
};

/// OK of the design options with `texts`.
inline Acceptance accept_options(std::map<std::string, std::string> texts, TrialDesign& design)
{
    OptionTexts source(std::move(texts));
    return accept_category(DesignCategory::design_options, source, design);
}

} // namespace trialsim::testing_support
