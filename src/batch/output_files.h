#pragma once
// The files that a command writes besides standard output, each named by one
// of its options (--output, ...). All of them are checked before the work
// that fills them, so that a bad name is refused at once and not after a
// long simulation, and all are written by the atomic file writer.

#include <string>
#include <string_view>
#include <vector>

namespace trialsim::batch {

struct OutputFile {
    std::string option; // as the user gives it, e.g. "--output"
    std::string path;
};

/// The line that refuses the first file that is the design file itself, is
/// named twice, or cannot be written (see check_output_file); empty when
/// every file can be written.
/// `input_name` says what the input is in that line ("the design file").
std::string check_output_files(const std::vector<OutputFile>& files, const std::string& design_path,
                               const std::string& input_name = "the design file");

/// The line that refuses the first file that is the tool's own standard
/// output, by whatever name, while `printed` ("the report") goes there too:
/// the two would run together in one stream. Empty when no file is.
std::string check_standard_output(const std::vector<OutputFile>& files, const std::string& printed);

/// Writes `contents` as the whole file; returns the line of a failure, or an
/// empty string.
std::string write_output_file(const OutputFile& file, std::string_view contents);

/// Writes each file's text (`texts[i]` into `files[i]`), all of them or, in
/// effect, none: when one fails, those written before it get back what they
/// held, or are removed when they were new, so that a new JSON never stands
/// beside an old CSV. Returns the line of the failure, or an empty string.
std::string write_output_files(const std::vector<OutputFile>& files, const std::vector<std::string>& texts);

} // namespace trialsim::batch
