#include "sweep/design_contents.h"

#include <string>
#include <variant>

#include "design/design_file_values.h"

namespace trialsim
{

DesignFileContents design_file_contents(const TrialDesign& design)
{
    DesignFileContents contents;
    for (const DesignFileValue& value : design_file_values(design)) {
        if (const int* choice = std::get_if<int>(&value.value)) {
            if (const auto slot = choice_slot(value.key)) contents.choices.*slot = *choice;
            continue;
        }
        if (const EntryTextField* field = find_entry_text_field(value.category, value.key))
            contents.entries.push_back({field, std::string(std::get<std::string_view>(value.value))});
    }
    return contents;
}

std::optional<int> DesignFileChoices::*choice_slot(std::string_view name)
{
    if (name == "method") return &DesignFileChoices::method;
    if (name == "use_function") return &DesignFileChoices::use_function;
    if (name == "futility") return &DesignFileChoices::futility;
    if (name == "alt_method") return &DesignFileChoices::alt_method;
    return nullptr;
}

} // namespace trialsim
