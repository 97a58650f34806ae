/*
 * Reads, parses and writes TOML design files. read_design_file reads the file with a size bound,
 * then parse_design_file runs the TOML parser and turns syntax errors into line and column
 * problems. read_tables maps each top-level table to a category. read_section then sorts each key
 * into a radio choice (an integer in range) or an entry text (a string), collecting both in
 * DesignFileContents, whose lookups compare key pointers. write_design_file emits the same layout
 * from a design, and describe formats any problem as one line.
 */
#include "design_files/design_file.h"

#include <toml++/toml.h>

#include <cstring>
#include <sstream>

#include "design/design_file_values.h"
#include "design/trial_design.h"
#include "files/bounded_file_reading.h"
#include "files/one_line_text.h"

namespace trialsim {

namespace {

// A design file is a few kilobytes; the limit keeps a wrong path (a log, a
// disk image, /dev/zero) from being read whole into memory.
constexpr std::size_t largest_design_file = 1024 * 1024;

// This is a linear search over the category names; an unknown name yields nullopt.
std::optional<DesignCategory> category_named(std::string_view name)
{
    for (int i = 0; i < design_category_count; ++i) {
        const auto category = static_cast<DesignCategory>(i);
        if (category_name(category) == name) return category;
    }
    return std::nullopt;
}

std::optional<DesignFileProblem> read_choice(const ChoiceKey& choice, const toml::node& value,
                                             DesignFileContents& contents)
{
    const std::string section(category_name(choice.category));
    const std::string key(choice.name);
    // value_exact accepts only a TOML integer, so 2.0 or "2" is refused here.
    const auto number = value.value_exact<int64_t>();
    if (!number)
        return DesignFileProblem{section, key, "expected an integer from 1 to " + std::to_string(choice.largest)};
    // If largest is 4, then 0 and 5 are both refused and 1 to 4 are stored.
    if (*number < 1 || *number > choice.largest)
        return DesignFileProblem{section, key, "must be an integer from 1 to " + std::to_string(choice.largest)};
    contents.set_choice(choice, static_cast<int>(*number));
    return std::nullopt;
}

std::optional<DesignFileProblem> read_section(DesignCategory category, const toml::table& table,
                                              DesignFileContents& contents)
{
    const std::string section(category_name(category));
    for (const auto& [key_node, value] : table) {
        const std::string key(key_node.str());
        // Choice names are looked up first. Only a name that is not a choice of this section is
        // looked up as an entry key.
        if (const ChoiceKey* choice = find_choice_key(category, key)) {
            if (auto problem = read_choice(*choice, value, contents)) return problem;
            continue;
        }
        const DesignKey* field = find_design_key(category, key);
        if (!field) return DesignFileProblem{section, key, "unknown key"};
        // Entry values must be strings, so an unquoted 0.05 is refused; the value is the text as
        // typed, not a number.
        const auto text = value.value_exact<std::string>();
        if (!text) return DesignFileProblem{section, key, "expected a string (the text as typed into the dialog)"};
        // Entries are kept in file order, and text_for returns the first match.
        contents.entries.push_back({field, *text});
    }
    return std::nullopt;
}

DesignFileReading read_tables(const toml::table& root)
{
    DesignFileReading reading;
    // The first problem ends the walk. The contents read so far stay in the reading alongside it.
    for (const auto& [name_node, node] : root) {
        const std::string name(name_node.str());
        const toml::table* table = node.as_table();
        // A top-level key with a plain value, written before any section header, is reported by
        // its key with an empty section.
        if (!table) {
            reading.problem = DesignFileProblem{"", name, "a key outside every section"};
            return reading;
        }
        const auto category = category_named(name);
        if (!category) {
            reading.problem = DesignFileProblem{name, "", "unknown section"};
            return reading;
        }
        if (auto problem = read_section(*category, *table, reading.contents)) {
            reading.problem = problem;
            return reading;
        }
    }
    return reading;
}

// Maps a read failure to its message. `none` gives an empty string, since the caller only asks
// after a failure.
std::string reading_failure(const FileReading& file)
{
    switch (file.failure) {
    case FileReadFailure::none: break;
    case FileReadFailure::cannot_open: return std::string("cannot open the file: ") + std::strerror(file.error);
    case FileReadFailure::directory: return "is a directory";
    case FileReadFailure::cannot_read: return std::string("cannot read the file: ") + std::strerror(file.error);
    case FileReadFailure::too_large: return "is larger than 1 MiB, too large for a design file";
    }
    return {};
}

// Streaming a toml::value writes it in TOML string syntax, with quotes and escapes, so the text
// parses back as the same string.
std::string quoted(std::string_view text)
{
    std::ostringstream out;
    out << toml::value<std::string>(std::string(text));
    return out.str();
}

} // namespace

const std::string* DesignFileContents::text_for(const DesignKey& field) const
{
    // Keys are compared by address, so `field` must be the shared DesignKey object that
    // read_section stored.
    for (const DesignFileEntry& entry : entries)
        if (entry.field == &field) return &entry.text;
    return nullptr;
}

std::optional<int> DesignFileContents::choice_for(const ChoiceKey& choice) const
{
    for (const DesignFileChoice& given : choices)
        if (given.key == &choice) return given.value;
    return std::nullopt;
}

void DesignFileContents::set_choice(const ChoiceKey& choice, std::optional<int> value)
{
    // Erasing before pushing keeps at most one value per choice, and a nullopt value just removes
    // the choice.
    std::erase_if(choices, [&choice](const DesignFileChoice& given) { return given.key == &choice; });
    if (value) choices.push_back({&choice, *value});
}

std::string describe(const std::string& file_name, const DesignFileProblem& problem)
{
    std::string where = file_name + ": ";
    // A syntax position takes precedence over section and key. For example: "d.toml:3:7: msg",
    // "d.toml: [stop_boundaries] method: msg", or "d.toml: msg".
    if (problem.line > 0)
        where = file_name + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": ";
    else if (!problem.section.empty())
        where += "[" + problem.section + "]" + (problem.key.empty() ? "" : " " + problem.key) + ": ";
    else if (!problem.key.empty())
        where += problem.key + ": ";
    // Sections, keys and values come from the file: a line break in one
    // would break the one-line message.
    return one_line_text(where + problem.message);
}

DesignFileReading parse_design_file(const std::string& text)
{
    try {
        const toml::table root = toml::parse(text);
        return read_tables(root);
    } catch (const toml::parse_error& error) {
        DesignFileReading reading;
        // Only syntax errors take this path, so only these problems carry a line and column.
        reading.problem =
            DesignFileProblem{"", "", std::string(error.description()), static_cast<int>(error.source().begin.line),
                              static_cast<int>(error.source().begin.column)};
        return reading;
    }
}

DesignFileReading read_design_file(const std::string& path)
{
    const FileReading file = read_bounded_file(path, largest_design_file);
    // The text is parsed only after a read that fully succeeded.
    if (file.failure == FileReadFailure::none) return parse_design_file(file.text);
    DesignFileReading reading;
    reading.problem = DesignFileProblem{"", "", reading_failure(file)};
    return reading;
}

std::string write_design_file(const TrialDesign& design)
{
    std::ostringstream out;
    out << "# trialsim design: each value is the text typed into its dialog field.\n";
    std::optional<DesignCategory> section;
    for (const DesignFileValue& entry : design_file_values(design)) {
        // A section header is written each time an entry's category differs from the previous
        // entry's, with a blank line before every header but the first.
        if (entry.category != section) {
            out << (section ? "\n[" : "[") << category_name(entry.category) << "]\n";
            section = entry.category;
        }
        out << entry.key << " = ";
        // Choices are written as bare integers and texts as quoted strings, the two value types
        // read_section accepts.
        if (const int* choice = std::get_if<int>(&entry.value))
            out << *choice << "\n";
        else
            out << quoted(std::get<std::string_view>(entry.value)) << "\n";
    }
    return out.str();
}

} // namespace trialsim
