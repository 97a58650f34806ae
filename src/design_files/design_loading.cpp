#include "design_files/design_loading.h"

#include "design/design_complete.h"
#include "design/trial_design.h"
#include "design_files/design_confirmation.h"
#include "design/sample_size.h"

namespace trialsim {

namespace {

// The dialog preselects Slud and Wei, so a file without a method would be
// refused for a missing Slud and Wei field that its writer never meant to
// give; the method decides which boundary fields are read.
std::optional<DesignFileProblem> missing_method(const DesignFileContents& contents)
{
    const ChoiceKey& method = *find_choice_key(DesignCategory::stop_boundaries, "method");
    if (contents.choice_for(method)) return std::nullopt;
    std::string choices;
    for (const ChoiceName& named : method.names) {
        if (!choices.empty()) choices += &named == &method.names.back() ? " or " : ", ";
        choices += std::to_string(named.value) + " (" + std::string(named.name) + ")";
    }
    return DesignFileProblem{"stop_boundaries", "method", "missing: give " + choices};
}

// A dialog reads back a field that its radio choice hides as it opened it,
// empty unless the stored choice showed it: confirmation would lose such a
// text (a Siegmund b in a file that chooses Pocock). The design keeps the
// file's texts, so that its results describe the design as the file reads,
// whichever way the file's texts came about.
void keep_file_texts(const DesignFileContents& contents, TrialDesign& design)
{
    for (const DesignFileEntry& entry : contents.entries) entry.field->write(design, entry.text);
}

} // namespace

std::optional<DesignFileProblem> load_design_contents(const DesignFileContents& contents, TrialDesign& design)
{
    if (auto problem = missing_method(contents)) return problem;
    if (auto problem = confirm_design_file(contents, design)) return problem;
    // The one question every command asks before it runs a design: here it
    // holds whenever no category was refused, and stays asked so that no
    // design file can run a category that its OK left incomplete.
    if (!design_complete(design)) return DesignFileProblem{{}, {}, "the design is not complete"};
    if (design_sample_size(design) > largest_sample_size)
        return DesignFileProblem{"interim_analysis", "accrual_rate", std::string(too_many_by_period)};
    keep_file_texts(contents, design);
    return std::nullopt;
}

std::optional<DesignFileProblem> load_design_file(const std::string& path, TrialDesign& design)
{
    const DesignFileReading reading = read_design_file(path);
    if (reading.problem) return reading.problem;
    return load_design_contents(reading.contents, design);
}

} // namespace trialsim
