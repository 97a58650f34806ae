#pragma once
// Design files: a trial design written as a user would type it into the six
// input dialogs. One TOML table per category; each key is an entry text's name
// without "_text" and its value the entry text as a string; the radio choices
// are integers (`method`, `use_function`, `futility` in [stop_boundaries],
// `alt_method` in [survival_functions]).

#include <optional>
#include <string>
#include <vector>

#include "design/design_keys.h"

namespace trialsim {

struct TrialDesign;

struct DesignFileEntry {
    const DesignKey* field;
    std::string text;
};

/// A radio choice as the file gives it.
struct DesignFileChoice {
    const ChoiceKey* key;
    int value;
};

struct DesignFileContents {
    std::vector<DesignFileEntry> entries;
    std::vector<DesignFileChoice> choices;

    /// The text the file gives for `field`, if any.
    const std::string* text_for(const DesignKey& field) const;

    /// The value the file gives for `choice`, if any.
    std::optional<int> choice_for(const ChoiceKey& choice) const;

    /// Gives `choice` the value `value`, or takes it out of the file (nullopt).
    void set_choice(const ChoiceKey& choice, std::optional<int> value);
};

/// What went wrong, and where: section and key when the file is valid TOML,
/// otherwise the parser's line and column.
struct DesignFileProblem {
    std::string section;
    std::string key;
    std::string message;
    int line = 0;
    int column = 0;
};

/// "FILE: [section] key: message", or "FILE:line:column: message" for a
/// syntax error: the one line the batch tool prints.
std::string describe(const std::string& file_name, const DesignFileProblem& problem);

struct DesignFileReading {
    DesignFileContents contents;
    std::optional<DesignFileProblem> problem;
};

/// Parses design-file text; checks sections, keys and value types.
DesignFileReading parse_design_file(const std::string& text);

/// Reads and parses the file at `path`; refuses a directory and, before
/// reading it, a file of more than 1 MiB.
DesignFileReading read_design_file(const std::string& path);

/// The design's entry texts and radio choices as a design file.
std::string write_design_file(const TrialDesign& design);

} // namespace trialsim
