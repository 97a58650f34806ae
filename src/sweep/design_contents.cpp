/*
 * Walks design_file_values once, turning int values into radio choices and text values into
 * entries; a value whose category and key find no known key is dropped.
 */
#include "sweep/design_contents.h"

#include <string>
#include <variant>

#include "design/design_file_values.h"

namespace trialsim {

DesignFileContents design_file_contents(const TrialDesign& design)
{
    DesignFileContents contents;
    for (const DesignFileValue& value : design_file_values(design)) {
        if (const int* choice = std::get_if<int>(&value.value)) {
            if (const ChoiceKey* key = find_choice_key(value.category, value.key)) contents.set_choice(*key, *choice);
            // A choice never falls through to the entries, even when its key is unknown.
            continue;
        }
        if (const DesignKey* field = find_design_key(value.category, value.key))
            contents.entries.push_back({field, std::string(std::get<std::string_view>(value.value))});
    }
    return contents;
}

} // namespace trialsim
