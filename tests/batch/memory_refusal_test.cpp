// A run whose trials need more memory than the process may have is refused
// before anything is simulated: the tool itself, started under an address
// space limit (prlimit --as) that the run's storage of 256 threads of
// 100000 subjects (several gigabytes) exceeds and a run of the same design on
// one thread (about 25 MB) does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "batch/command.h"
#include "batch/tool_process.h"
#include "files/scratch_directory.h"

// gcc says __SANITIZE_ADDRESS__; clang answers __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TRIALSIM_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TRIALSIM_SANITIZED 1
#endif
#endif

namespace trialsim::batch::memory_refusal {
namespace {

constexpr const char* limit = "--as=1500000000"; // 1.5 GB of address space

ToolOutcome run_limited(const std::string& design, const std::string& report, const char* threads)
{
    return run_tool({limit, TRIALSIM_BATCH_EXECUTABLE, "run", design, "--threads", threads, "--output", report},
                    StandardOutput::pipe, {}, "prlimit");
}

TEST(MemoryRefusal, RunWhoseStorageTheMachineCannotGiveIsRefusedWithItsReason)
{
#if defined(TRIALSIM_SANITIZED) || defined(TRIALSIM_BATCH_EMULATOR)
    GTEST_SKIP() << "the sanitizers and the emulator need more address space than the limit leaves";
#endif
    ScratchDirectory scratch;
    std::string text = testing_support::batch({"default"}).out;
    const auto set = [&](const std::string& key, const std::string& value) {
        const auto at = text.find(key + " = '");
        ASSERT_NE(at, std::string::npos) << key;
        const auto end = text.find('\'', at + key.size() + 4);
        text.replace(at, end - at + 1, key + " = '" + value + "'");
    };
    set("accrual_period", "1");
    set("accrual_rate", "100000");
    set("num_simulations", "256");
    const std::string design = scratch.write("d.toml", text);
    const std::string report = (scratch.path() / "report.txt").string();

    const ToolOutcome refused = run_limited(design, report, "256");
    EXPECT_EQ(refused.status, exit_refused) << refused.err;
    EXPECT_NE(refused.err.find("The machine could not give the memory that the trials of the design need (fewer "
                               "threads need less); it is not simulated."),
              std::string::npos)
        << refused.err;

    // The same limit holds one thread's storage: the design itself is fine.
    set("num_simulations", "2");
    scratch.write("d.toml", text);
    const ToolOutcome one_thread = run_limited(design, report, "1");
    EXPECT_EQ(one_thread.status, exit_ok) << one_thread.err;
}

} // namespace
} // namespace trialsim::batch::memory_refusal
