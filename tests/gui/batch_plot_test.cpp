// trialsim-batch plot as a user starts it: without a display, without any
// display variable, on a results file of `run --json` or a sweep file.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Read to build a filtered environment for the child and passed unchanged in the drawing test.
extern char** environ;

namespace trialsim {
namespace {

namespace fs = std::filesystem;

// status stays -1 when the spawn fails or the child does not exit normally, for example when a
// signal kills it.
struct ToolOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A missing file reads as an empty string.
std::string file_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The environment of the test less every variable that names a display or
// a Qt platform: the tool must choose its platform itself.
std::vector<std::string> environment_without_display()
{
    std::vector<std::string> kept;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry = *variable;
        // Only these prefixes are dropped; every other variable passes to the tool unchanged.
        if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
            entry.starts_with("QT_QPA_PLATFORM="))
            continue;
        kept.emplace_back(entry);
    }
    return kept;
}

class BatchPlot : public ::testing::Test {
protected:
    // The random seed and test name give each test its own directory, even when different seeds
    // run side by side.
    fs::path directory = fs::temp_directory_path() /
                         ("trialsim-plot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override { fs::create_directories(directory); }
    void TearDown() override { fs::remove_all(directory); }

    // Runs "trialsim-batch plot" with the given arguments, captures stdout and stderr in files,
    // and waits for exit. The capture files are removed after reading so the next call starts
    // clean.
    ToolOutcome plot(const std::vector<std::string>& args) const
    {
        const std::string out_path = (directory / "stdout").string();
        const std::string err_path = (directory / "stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> words{"plot"};
        words.insert(words.end(), args.begin(), args.end());
        // posix_spawn takes char* const[], hence the const_cast; argv[0] is the executable's path.
        std::vector<char*> argv{const_cast<char*>(TRIALSIM_BATCH_EXECUTABLE)};
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment = environment_without_display();
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        pid_t child = 0;
        // A nonzero result means no child exists, so no wait is attempted and status stays -1.
        const int spawned = posix_spawn(&child, TRIALSIM_BATCH_EXECUTABLE, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ToolOutcome outcome;
        int status = 0;
        if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
            outcome.status = WEXITSTATUS(status);
        outcome.out = file_text(out_path);
        outcome.err = file_text(err_path);
        fs::remove(out_path);
        fs::remove(err_path);
        return outcome;
    }

    std::string write(const std::string& name, const std::string& text) const
    {
        const fs::path path = directory / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
};

const std::string example_json = TRIALSIM_DOCS_DIR "/results-example.json";

// Checks the eight-byte PNG signature, an opening and closing svg tag, or otherwise the PDF header
// and end marker; any format that is neither png nor svg is checked as PDF.
bool valid_file(const std::string& bytes, std::string_view format)
{
    if (format == "png") return bytes.starts_with("\x89PNG\r\n\x1a\n");
    if (format == "svg") return bytes.find("<svg") != std::string::npos && bytes.find("</svg>") != std::string::npos;
    return bytes.starts_with("%PDF-") && bytes.find("%%EOF") != std::string::npos;
}

TEST_F(BatchPlot, EveryFormatWithoutADisplay)
{
    for (const std::string format : {"png", "svg", "pdf"}) {
        const fs::path out = directory / ("charts-" + format);
        const ToolOutcome outcome = plot({example_json, "--output-dir", out.string(), "--format", format});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "") << "Qt's own notes stay off standard error";
        std::string listed;
        // The tool must list each written file on stdout, one per line, in this order.
        for (const std::string stem : {"boundaries", "stopping-probabilities", "stopping-times"}) {
            const fs::path file = out / (stem + "." + format);
            listed += file.string() + "\n";
            EXPECT_TRUE(valid_file(file_text(file), format)) << file;
        }
        EXPECT_EQ(outcome.out, listed);
        // Exactly three entries, so no temporary file remains in the output directory.
        EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 3) << "no temporary left";
    }
}

TEST_F(BatchPlot, SweepGivesThePowerCurve)
{
    const fs::path out = directory / "sweep";
    const ToolOutcome outcome = plot({TRIALSIM_TEST_DATA_DIR "/sweep.json", "--output-dir", out.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, (out / "power-curve.png").string() + "\n");
    EXPECT_TRUE(valid_file(file_text(out / "power-curve.png"), "png"));
}

struct RefusedPlot {
    const char* name;
    const char* document; // "" for the example document
    std::vector<std::string> extra;
    const char* problem; // the line after "trialsim-batch plot: "
};

// Lets gtest print a failing case by its name instead of the struct's raw bytes.
void PrintTo(const RefusedPlot& refused, std::ostream* out) { *out << refused.name; }

class BatchPlotRefusal : public BatchPlot, public ::testing::WithParamInterface<RefusedPlot> {};

// A refused input is said in one line, exit status 2, and nothing is written:
// not even the output directory is made.
TEST_P(BatchPlotRefusal, SaysWhyAndWritesNothing)
{
    const RefusedPlot& refused = GetParam();
    // An empty document falls back to the valid example, so the refusal must come from the extra
    // arguments.
    const std::string input =
        std::string(refused.document).empty() ? example_json : write("input.json", refused.document);
    const fs::path out = directory / "charts";
    std::vector<std::string> args{input, "--output-dir", out.string()};
    args.insert(args.end(), refused.extra.begin(), refused.extra.end());
    const ToolOutcome outcome = plot(args);
    EXPECT_EQ(outcome.status, 2);
    std::string problem = refused.problem;
    // "@" is replaced by the input's path, because the tool names the file first in its message.
    if (problem.starts_with("@")) problem = input + problem.substr(1);
    EXPECT_EQ(outcome.err, "trialsim-batch plot: " + problem + "\n");
    EXPECT_EQ(outcome.out, "");
    // Even the output directory must not exist after a refusal.
    EXPECT_FALSE(fs::exists(out));
}

// DeepNesting is an unclosed run of opening brackets, deeper than the 32 levels the message names.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BatchPlotRefusal,
    ::testing::Values(RefusedPlot{"WrongFormat",
                                  R"({"format": "trialsim-report", "version": 1})",
                                  {},
                                  "@: format is 'trialsim-report', not 'trialsim-results' or 'trialsim-sweep'"},
                      RefusedPlot{"NewerVersion",
                                  R"({"format": "trialsim-results", "version": 7})",
                                  {},
                                  "@: version 7 is newer than this program reads (1)"},
                      RefusedPlot{"MissingField",
                                  R"({"format": "trialsim-results", "version": 1, "program_version": "0.1"})",
                                  {},
                                  "@: missing field 'design'"},
                      RefusedPlot{"NotJson", "seed = 1\n", {}, "@: not a JSON document"},
                      RefusedPlot{"DeepNesting",
                                  "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
                                  {},
                                  "@: nested deeper than 32 levels, not a document of trialsim"},
                      RefusedPlot{
                          "UnknownImageFormat", "", {"--format", "gif"}, "--format: \"gif\" is not png, svg or pdf"}),
    [](const ::testing::TestParamInfo<RefusedPlot>& param) { return std::string(param.param.name); });

// A value outside its range is refused with the field's name: a chart would
// show it as a fact.
TEST_F(BatchPlot, ValuesOutsideTheirRangesAreRefused)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\"power\": 5,", "field 'statistics[0].power' is 5, outside 0 to 1"},
        {"\"power\": -1,", "field 'statistics[0].power' is -1, outside 0 to 1"},
    };
    const std::string example = file_text(example_json);
    for (const auto& [power, problem] : cases) {
        std::string text = example;
        // Replaces the first "power": through its following comma; the length find(',') - at + 1
        // includes that comma, so "power": followed by any value and a comma becomes the case's
        // text.
        const std::size_t at = text.find("\"power\": ");
        text.replace(at, text.find(',', at) - at + 1, power);
        const std::string input = write("edited.json", text);
        const ToolOutcome outcome = plot({input, "--output-dir", (directory / "charts").string()});
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, "trialsim-batch plot: " + input + ": " + problem + "\n");
    }
}

// Killing the tool ends its drawing program: the drawing here waits for a
// writer of its input, a named pipe, until it is ended.
TEST_F(BatchPlot, TheDrawingEndsWithTheTool)
{
    // Opening the FIFO for reading blocks while it has no writer, so the drawing stays alive until
    // something ends it.
    const std::string input = (directory / "input.pipe").string();
    ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
    const std::string out = (directory / "charts").string();
    std::vector<std::string> words{"plot", input, "--output-dir", out};
    std::vector<char*> argv{const_cast<char*>(TRIALSIM_BATCH_EXECUTABLE)};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t tool = 0;
    ASSERT_EQ(posix_spawn(&tool, TRIALSIM_BATCH_EXECUTABLE, nullptr, nullptr, argv.data(), environ), 0);
    // This /proc file lists the child process ids of the tool's main thread; the first is taken as
    // the drawing program.
    const std::string children = "/proc/" + std::to_string(tool) + "/task/" + std::to_string(tool) + "/children";
    pid_t drawing = 0;
    // Up to 500 tries at 10 ms, about five seconds; a failed read leaves drawing at 0.
    for (int tries = 0; tries < 500 && drawing == 0; ++tries) {
        std::ifstream(children) >> drawing;
        if (drawing == 0) usleep(10000);
    }
    ASSERT_NE(drawing, 0) << "the drawing program was not started";
    // SIGKILL gives the tool no chance to run any cleanup of its own.
    kill(tool, SIGKILL);
    int status = 0;
    waitpid(tool, &status, 0);
    // Gone, or a zombie where nothing reaps orphans.
    const auto ended = [drawing] {
        std::ifstream stat("/proc/" + std::to_string(drawing) + "/stat");
        std::string pid, name, state;
        // The third field of /proc/PID/stat is the state; an unreadable file means the process is
        // gone.
        return !(stat >> pid >> name >> state) || state == "Z";
    };
    bool gone = false;
    for (int tries = 0; tries < 500 && !(gone = ended()); ++tries) usleep(10000);
    // Kills a surviving drawing so it does not outlast the test.
    if (!gone) kill(drawing, SIGKILL);
    EXPECT_TRUE(gone) << "the drawing program outlived the tool";
}

TEST_F(BatchPlot, OutputDirectoryThatIsAFileIsRefused)
{
    const std::string file = write("taken", "x");
    const ToolOutcome outcome = plot({example_json, "--output-dir", file});
    EXPECT_EQ(outcome.status, 2);
    // Only the prefix is checked, up to the path and its colon.
    EXPECT_TRUE(outcome.err.starts_with("trialsim-batch plot: --output-dir: " + file + ": ")) << outcome.err;
    // The file given as the directory must keep its contents.
    EXPECT_EQ(file_text(file), "x");
}

} // namespace
} // namespace trialsim
