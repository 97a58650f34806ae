/*
 * Checks and writes the files that commands name by option. check_output_files refuses the first
 * file that is the input, repeats an earlier file, or fails check_output_file. File identity is
 * decided by same_file: an existing file by identity, or by a comparable spelling. Each refusal is
 * one line, starting with the option and the path made into one line. write_output_files writes in
 * order and records each file's earlier contents first, so that a failure can restore or remove
 * the files already written.
 */
#include "batch/output_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "files/atomic_file_writer.h"
#include "files/link_target.h"
#include "files/one_line_text.h"

namespace trialsim::batch {

namespace {

std::string refusal(const OutputFile& file, const std::string& problem)
{
    return file.option + " " + one_line_text(file.path) + ": " + problem;
}

// One spelling for every name of a file that may not exist yet: "r.txt",
// "./r.txt" and a link to it come out the same.
std::filesystem::path comparable(const std::string& path)
{
    std::error_code error;
    // Following links first makes a link and its target compare equal.
    const std::filesystem::path target = follow_links(path).path;
    std::filesystem::path absolute = std::filesystem::absolute(target, error);
    // If the path cannot be made absolute, the link-followed path is compared as it is.
    if (error) return target;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    // weakly_canonical resolves the part that exists and keeps the rest, so a file not yet made
    // still compares. For example, "./r.txt" in /w becomes /w/r.txt. On error, a lexical
    // normalisation is used instead.
    return error ? absolute.lexically_normal() : canonical;
}

bool same_file(const std::string& first, const std::string& second)
{
    // The first test settles names of files that exist; the comparable spellings cover outputs
    // that do not exist yet.
    return same_existing_file(first, second) || comparable(first) == comparable(second);
}

} // namespace

std::string check_output_files(const std::vector<OutputFile>& files, const std::string& design_path,
                               const std::string& input_name)
{
    for (std::size_t i = 0; i < files.size(); ++i) {
        const OutputFile& file = files[i];
        if (same_file(file.path, design_path)) return refusal(file, "is " + input_name);
        // Only earlier files are compared, so each pair is tested once and the refusal names the
        // later option, e.g. "--csv a: is also the file of --json".
        for (std::size_t j = 0; j < i; ++j)
            if (same_file(file.path, files[j].path)) return refusal(file, "is also the file of " + files[j].option);
        if (const std::string problem = check_output_file(file.path); !problem.empty()) return refusal(file, problem);
    }
    return {};
}

std::string check_standard_output(const std::vector<OutputFile>& files, const std::string& printed)
{
    for (const OutputFile& file : files)
        if (is_standard_output(file.path)) return refusal(file, "is also standard output, where " + printed + " goes");
    return {};
}

std::string write_output_file(const OutputFile& file, std::string_view contents)
{
    const std::string problem = write_file_atomically(file.path, contents);
    return problem.empty() ? problem : refusal(file, problem);
}

namespace {

// What a regular file held before it was written, to be put back.
struct Earlier {
    bool regular = false;
    bool existed = false;
    std::string text;
};

Earlier earlier_contents(const std::string& path)
{
    Earlier earlier;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    earlier.existed = std::filesystem::exists(status);
    // A path that does not exist counts as regular, so put_back removes it. An existing FIFO or
    // device is never read, because reading would consume or block.
    earlier.regular = !earlier.existed || std::filesystem::is_regular_file(status);
    if (earlier.existed && earlier.regular) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        earlier.text = text.str();
    }
    return earlier;
}

void put_back(const OutputFile& file, const Earlier& earlier)
{
    if (!earlier.regular) return; // a stream or device keeps what it was given
    std::error_code error;
    if (earlier.existed)
        write_file_atomically(file.path, earlier.text);
    else
        std::filesystem::remove(file.path, error);
}

} // namespace

std::string write_output_files(const std::vector<OutputFile>& files, const std::vector<std::string>& texts)
{
    std::vector<Earlier> earlier;
    // The loop stops at the shorter of the two lists; extra entries in the longer one are ignored.
    for (std::size_t i = 0; i < files.size() && i < texts.size(); ++i) {
        // The earlier contents must be taken before the write, which replaces them.
        earlier.push_back(earlier_contents(files[i].path));
        if (std::string problem = write_output_file(files[i], texts[i]); !problem.empty()) {
            // Only files before i are put back; file i is the one whose write failed.
            for (std::size_t j = 0; j < i; ++j) put_back(files[j], earlier[j]);
            return problem;
        }
    }
    return {};
}

} // namespace trialsim::batch
