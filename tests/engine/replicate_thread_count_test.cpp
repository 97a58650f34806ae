#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/parallel_replicates.h"
#include "engine/run_options.h"

namespace trialsim {
namespace {

int cores() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

struct ThreadCase {
    int requested;
    int num_simulations;
    int expected; // -1: the number of cores, capped like any request
};

class ReplicateThreadCount : public ::testing::TestWithParam<ThreadCase> {};

// A request for thousands of threads gets max_run_threads: starting them all
// once aborted the run for want of memory.
TEST_P(ReplicateThreadCount, IsCappedByTheLimitAndTheReplicates)
{
    const ThreadCase& c = GetParam();
    const int expected = c.expected >= 0 ? c.expected : std::min({cores(), max_run_threads, c.num_simulations});
    EXPECT_EQ(replicate_thread_count(c.requested, c.num_simulations), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplicateThreadCount,
                         ::testing::Values(ThreadCase{1, 10, 1}, ThreadCase{3, 10, 3}, ThreadCase{3, 2, 2},
                                           ThreadCase{256, 1000, 256}, ThreadCase{257, 1000, 256},
                                           ThreadCase{5000, 100000, 256}, ThreadCase{5000, 100, 100},
                                           ThreadCase{0, 100000, -1}, ThreadCase{-4, 100000, -1}, ThreadCase{0, 1, 1}));

} // namespace
} // namespace trialsim
