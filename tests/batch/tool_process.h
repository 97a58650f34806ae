#pragma once
// The built trialsim-batch started as a process of its own, for what only a
// real process shows: its standard output on a full disk, closed, or a file,
// and the programs it starts.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace trialsim::batch {

enum class StandardOutput { pipe, full_disk, closed, file, null_device };

struct ToolOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string drain(int descriptor)
{
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = read(descriptor, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    close(descriptor);
    return text;
}

// The command that starts the built tool: in a cross build, under the
// emulator that runs the tests.
inline std::vector<std::string> tool_command(const std::string& executable = TRIALSIM_BATCH_EXECUTABLE)
{
    std::vector<std::string> words;
#ifdef TRIALSIM_BATCH_EMULATOR
    std::istringstream emulator(TRIALSIM_BATCH_EMULATOR);
    for (std::string word; emulator >> word;) words.push_back(word);
#endif
    words.push_back(executable);
    return words;
}

// Starts the built trialsim-batch (or a copy of it, `executable`) with
// `args`, standard error on a pipe and standard output as asked
// (StandardOutput::file: the file `file`, created empty, as the shell's ">"
// leaves it).
inline ToolOutcome run_tool(const std::vector<std::string>& args, StandardOutput standard_output,
                            const std::string& file = {}, const std::string& executable = TRIALSIM_BATCH_EXECUTABLE)
{
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    if (standard_output == StandardOutput::pipe) posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (standard_output == StandardOutput::full_disk)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
    if (standard_output == StandardOutput::closed) posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    if (standard_output == StandardOutput::file)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (standard_output == StandardOutput::null_device)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (const int descriptor : {out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, descriptor);

    std::vector<std::string> words = tool_command(executable);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    ToolOutcome outcome;
    outcome.out = drain(out[0]); // a report is far below a pipe's capacity
    outcome.err = drain(err[0]);
    int status = 0;
    if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    return outcome;
}

} // namespace trialsim::batch
