/*
 * Joins the input and help templates into one list and looks templates up by number. Lookups
 * search the list in order, input templates first, so if a number appeared twice the first
 * template would win. dialog_template turns a missing number into a message on stderr and an
 * abort.
 */
#include "dialogs/dialog_catalog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace trialsim {

std::span<const DialogTemplate> dialog_templates()
{
    // A function-local static, initialised once on the first call even if calls overlap. The
    // returned span stays valid for the rest of the run.
    static const std::vector<DialogTemplate> all = [] {
        std::vector<DialogTemplate> joined(input_dialog_templates().begin(), input_dialog_templates().end());
        joined.insert(joined.end(), help_dialog_templates().begin(), help_dialog_templates().end());
        return joined;
    }();
    return all;
}

const DialogTemplate* find_dialog_template(int template_id)
{
    const auto all = dialog_templates();
    const auto found = std::ranges::find(all, template_id, &DialogTemplate::id);
    return found == all.end() ? nullptr : &*found;
}

const DialogTemplate& dialog_template(int template_id)
{
    if (const DialogTemplate* found = find_dialog_template(template_id)) return *found;
    std::fprintf(stderr, "trialsim: the program has no dialog template %d\n", template_id);
    std::abort();
}

} // namespace trialsim
