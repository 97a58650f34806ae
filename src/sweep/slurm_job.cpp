/*
 * Lays a sweep out as a Slurm job array and reads its results back. slurm_job_files builds the
 * texts in memory: one design file per point, the points list as JSON, the sbatch script and a
 * README. job_directory_problem checks the target before write_job_files writes them, and on a
 * failure the files already written are removed. After the tasks have run, collect_job reads the
 * list back, then each point's result and design file, and returns either every result or one line
 * per failing task. The number p+1 ties point p's files together across the script, the list and
 * the collection.
 */
#include "sweep/slurm_job.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "design_files/design_file.h"
#include "files/atomic_file_writer.h"
#include "files/bounded_file_reading.h"
#include "results/json_nesting.h"
#include "results/program_version.h"
#include "results/results_reading.h"
#include "sweep/task_result_check.h"

namespace trialsim {

namespace {

using Json = nlohmann::ordered_json;

// read_points_list refuses a list whose tag or version differs from these, so a change to the
// list's layout needs a new version number.
constexpr std::string_view job_format_tag = "trialsim-sweep-job";
constexpr int job_format_version = 1;
// A results document is tens of kilobytes; the list of 10 000 points a few megabytes.
constexpr std::size_t largest_job_file = 64 * 1024 * 1024;

std::string numbered(const char* prefix, int number, const char* suffix)
{
    char name[64];
    // The number is zero-padded to five digits, so 3 gives "point-00003.toml". Numbers of 100000
    // and above get six digits, and the script's printf '%05d' gives the same, so the names still
    // match.
    std::snprintf(name, sizeof name, "%s-%05d.%s", prefix, number, suffix);
    return name;
}

std::string job_script(const SweepGrid& grid, const SlurmJob& job)
{
    const std::string points = std::to_string(grid.points.size());
    std::string text = "#!/bin/sh\n";
    text += "#SBATCH --job-name=trialsim-sweep\n";
    // The array runs over tasks 1 to N. With 250 points and a max_running of 10 the line reads
    // "--array=1-250%10", which is Slurm's limit on tasks running at once; a value of 0 or less
    // adds no limit.
    text += "#SBATCH --array=1-" + points;
    if (job.max_running > 0) text += '%' + std::to_string(job.max_running);
    text += '\n';
    text += "#SBATCH --ntasks=1\n";
    text += "# One array task per point of the sweep: task i simulates point-i.toml\n"
            "# (five digits) as `trialsim-batch run` and writes its results as JSON.\n"
            "# The results do not depend on the number of threads.\n";
    // The script stops at the first command that fails or the first variable that is not set.
    text += "set -eu\n";
    // The paths are single-quoted so that spaces or quotes in them cannot split them into several
    // words.
    text += "batch=" + shell_quoted(job.executable) + "\n";
    text += "job=" + shell_quoted(job.directory) + "\n";
    // The task id is padded as numbered() pads it, so $point names the same files that
    // point_file_name and result_file_name give.
    text += "point=$(printf '%05d' \"$SLURM_ARRAY_TASK_ID\")\n";
    // exec makes the task's exit status the batch program's own. The thread count is taken from
    // SLURM_CPUS_PER_TASK and is 1 when that is unset.
    text += "exec \"$batch\" run \"$job/point-$point.toml\" --json \"$job/result-$point.json\" "
            "--output \"$job/report-$point.txt\" --threads \"${SLURM_CPUS_PER_TASK:-1}\"\n";
    return text;
}

std::string points_list(const SweepGrid& grid)
{
    Json varied = Json::array();
    for (const VariedKey& key : grid.keys) varied.push_back(key.name);
    Json points = Json::array();
    for (std::size_t p = 0; p < grid.points.size(); ++p) {
        Json values = Json::object();
        // Each point's values are keyed by the varied key's name, and its file names carry the
        // same number p+1 as the script's task.
        for (std::size_t k = 0; k < grid.keys.size(); ++k) values[grid.keys[k].name] = grid.points[p].values[k];
        points.push_back(Json{{"values", std::move(values)},
                              {"design", point_file_name(static_cast<int>(p) + 1)},
                              {"results", result_file_name(static_cast<int>(p) + 1)}});
    }
    const Json document{{"format", std::string(job_format_tag)},
                        {"version", job_format_version},
                        {"varied", std::move(varied)},
                        {"points", std::move(points)}};
    // The list is indented two spaces. Invalid UTF-8 in a key name or value is replaced instead of
    // making dump throw.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// The points as the list gives them, each without its results yet, or why
// the list cannot be read.
std::variant<SweepResults, std::string> read_points_list(const std::string& path)
{
    const FileReading file = read_bounded_file(path, largest_job_file);
    // Every read failure, a missing file included, gives this same line.
    if (file.failure != FileReadFailure::none)
        return path + ": cannot be read (not a job directory of trialsim-batch sweep --slurm?)";
    const std::string damaged = path + ": damaged, not a list of a sweep's points";
    // The nesting depth is checked before parsing so that deeply nested input never reaches the
    // parser. With exceptions off, a parse error yields a discarded value, which is not an object
    // and is caught as damaged.
    if (json_nests_deeper_than(file.text)) return damaged;
    const Json document = Json::parse(file.text, nullptr, false);
    if (!document.is_object() || document.value("format", "") != job_format_tag ||
        document.value("version", 0) != job_format_version || !document.contains("varied") ||
        !document["varied"].is_array() || !document.contains("points") || !document["points"].is_array())
        return damaged;
    SweepResults sweep;
    sweep.program_version = std::string(program_version());
    for (const Json& key : document["varied"]) {
        if (!key.is_string()) return damaged;
        sweep.varied.push_back(key.get<std::string>());
    }
    for (const Json& point : document["points"]) {
        if (!point.is_object() || !point.contains("values") || !point["values"].is_object()) return damaged;
        SweepPointResults listed;
        // Values are taken in the order of the "varied" array, not the JSON object's order. Each
        // key must be present as a string, and extra keys are ignored.
        for (const std::string& key : sweep.varied) {
            const auto value = point["values"].find(key);
            if (value == point["values"].end() || !value->is_string()) return damaged;
            listed.values.push_back(value->get<std::string>());
        }
        sweep.points.push_back(std::move(listed));
    }
    // The results are still empty here; collect_job fills them in task by task.
    return sweep;
}

} // namespace

std::string point_file_name(int number) { return numbered("point", number, "toml"); }
std::string result_file_name(int number) { return numbered("result", number, "json"); }

std::string shell_quoted(std::string_view text)
{
    std::string quoted = "'";
    // Each ' becomes '\'': the quote is closed, an escaped quote is added, and the quote is
    // reopened. So it's becomes 'it'\''s'.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string job_readme(const SlurmJob& job)
{
    return "Submit the sweep to Slurm:   cd " + shell_quoted(job.directory) + " && sbatch " +
           std::string(job_script_file) + "\nCollect its results after:   " + shell_quoted(job.executable) +
           " collect " + shell_quoted(job.directory) + " --json sweep.json --csv sweep.csv\n";
}

std::vector<JobFile> point_design_files(const SweepGrid& grid)
{
    std::vector<JobFile> files;
    for (std::size_t p = 0; p < grid.points.size(); ++p)
        files.push_back({point_file_name(static_cast<int>(p) + 1), write_design_file(*grid.points[p].design)});
    return files;
}

std::vector<JobFile> slurm_job_files(const SweepGrid& grid, const SlurmJob& job)
{
    // The design files come first, then the list, the script and the README; write_job_files
    // writes them in this order.
    std::vector<JobFile> files = point_design_files(grid);
    files.push_back({std::string(job_points_file), points_list(grid)});
    files.push_back({std::string(job_script_file), job_script(grid, job)});
    files.push_back({"README", job_readme(job)});
    return files;
}

bool holds_job(const std::string& directory)
{
    std::error_code error;
    // When the directory is missing or cannot be read, the error form gives an empty range, so the
    // answer is false.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        // Reports, the script and the README do not count; only points, results or the list could
        // be mixed into a new job's collection.
        if (name == job_points_file || (name.starts_with("result-") && name.ends_with(".json")) ||
            (name.starts_with("point-") && name.ends_with(".toml")))
            return true;
    }
    return false;
}

std::string job_directory_problem(const std::string& directory, const std::vector<JobFile>& files)
{
    if (directory.empty()) return "the empty name is not a directory";
    std::error_code error;
    const auto status = std::filesystem::status(directory, error);
    // A path that does not exist gives no problem, because write_job_files creates it.
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) return "is not a directory";
    if (!std::filesystem::exists(status)) return {};
    for (const JobFile& file : files)
        if (std::filesystem::exists(
                std::filesystem::symlink_status(std::filesystem::path(directory) / file.name, error)))
            return "holds " + file.name + " already; nothing is written (give a new directory)";
    return {};
}

bool is_job_file(const std::string& directory, const std::string& path)
{
    std::error_code error;
    // Both paths are made absolute and resolved as far as they exist, so a file counts only when
    // it lies directly in the directory, not in a subdirectory or through a ".." name.
    const std::filesystem::path file = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    const std::filesystem::path root =
        std::filesystem::weakly_canonical(std::filesystem::absolute(directory, error), error);
    if (file.parent_path() != root) return false;
    const std::string name = file.filename().string();
    const bool numbered_file = (name.starts_with("point-") && name.ends_with(".toml")) ||
                               (name.starts_with("result-") && name.ends_with(".json")) ||
                               (name.starts_with("report-") && name.ends_with(".txt"));
    return numbered_file || name == job_points_file || name == job_script_file || name == "README";
}

std::string write_job_files(const std::string& directory, const std::vector<JobFile>& files)
{
    std::error_code error;
    // create_directories succeeds when the directory already exists; only an error stops the
    // writing.
    std::filesystem::create_directories(directory, error);
    if (error) return directory + ": cannot create the directory: " + error.message();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string path = (std::filesystem::path(directory) / files[i].name).string();
        if (const std::string problem = write_file_atomically(path, files[i].text); !problem.empty()) {
            for (std::size_t written = 0; written < i; ++written)
                std::filesystem::remove(std::filesystem::path(directory) / files[written].name, error);
            return path + ": " + problem + "; no file is left";
        }
    }
    return {};
}

std::variant<SweepResults, std::vector<std::string>> collect_job(const std::string& directory)
{
    const std::filesystem::path root(directory);
    // The list is read first, because it alone gives the number of tasks and each point's values.
    auto listed = read_points_list((root / job_points_file).string());
    if (const std::string* problem = std::get_if<std::string>(&listed)) return std::vector<std::string>{*problem};
    SweepResults sweep = std::move(std::get<SweepResults>(listed));
    std::vector<std::string> problems;
    for (std::size_t p = 0; p < sweep.points.size(); ++p) {
        const int number = static_cast<int>(p) + 1;
        const std::string name = result_file_name(number);
        const std::string task = "task " + std::to_string(number) + " (" + name + "): ";
        const FileReading file = read_bounded_file((root / name).string(), largest_job_file);
        // Only a result that cannot be opened counts as a task that has not run; a result read
        // with any other failure is not parsed.
        if (file.failure == FileReadFailure::cannot_open) {
            problems.push_back(task + "no result; the task has not run or has failed (see its slurm-*_" +
                               std::to_string(number) + ".out)");
            continue;
        }
        ResultsDocumentReading reading;
        if (file.failure == FileReadFailure::none) reading = read_results_document(file.text);
        if (!reading.recognised) {
            problems.push_back(task + "damaged, not a results document of trialsim-batch run --json");
            continue;
        }
        const std::string point_name = point_file_name(number);
        const FileReading design = read_bounded_file((root / point_name).string(), largest_job_file);
        if (design.failure != FileReadFailure::none) {
            problems.push_back(task + "its point's design file " + point_name + " cannot be read");
            continue;
        }
        // The point's design text, keys and listed values are handed to task_result_problem, so a
        // result from another design or point is refused here.
        const TaskPoint point{design.text, sweep.varied, sweep.points[p].values};
        if (const std::string problem = task_result_problem(file.text, reading.results, point); !problem.empty()) {
            problems.push_back(task + problem);
            continue;
        }
        sweep.points[p].results = std::move(std::get<RunResults>(reading.results));
    }
    // Every task is checked before this return, so one collection names every missing or damaged
    // task, and no partial sweep is returned.
    if (!problems.empty()) return problems;
    return sweep;
}

} // namespace trialsim
