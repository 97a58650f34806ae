#include "engine/parallel_replicates.h"

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/diagnostic_buffer.h"
#include "engine/fast_replicate.h"
#include "engine/fast_trial_generator.h"
#include "engine/run_options.h"
#include "engine/trial_generator.h"
#include "engine/trial_sample.h"

namespace trialsim {

namespace {

// A replicate's copies of cumulative_error and upper_boundary start filled
// with a signalling NaN (except the user's cumulative errors under method 1,
// which the update reads and never writes). Arithmetic never produces a
// signalling NaN, and the boundary update reads no other entry before it has
// written it in the same replicate, so the entries that still hold it
// afterwards are exactly those the replicate left alone, and the others are
// what it leaves in the design.
constexpr std::uint32_t unwritten_bits = 0x7fa5a5a5;

bool written(float value) { return std::bit_cast<std::uint32_t>(value) != unwritten_bits; }

} // namespace

// Named (not anonymous): ParallelStorage, declared in the header, holds them.
namespace parallel_storage {

enum class SlotState { free, ready, taken, done };

// One replicate between its generation and its combination.
struct Slot {
    explicit Slot(int subjects) : sample(subjects) {}

    TrialSample sample;
    DiagnosticBuffer diagnostics;
    std::size_t generation_diagnostics = 0; // diagnostics of the trial generation, before those of the evaluation
    ReplicateOutcome outcome;
    AnalysisArray cumulative_error{};
    AnalysisArray upper_boundary{};
    BoundaryTables tables; // the columns of the visited analyses, as the replicate left them
    std::array<bool, max_analyses + 1> visited{};
    bool needs_order = false; // read columns of an earlier replicate: evaluate again in order
    SlotState state = SlotState::free;
};

} // namespace parallel_storage

// The trials and workspaces of a run: every slot and worker's storage.
struct ParallelStorage {
    int threads = 1;
    std::vector<std::unique_ptr<parallel_storage::Slot>> slots;
    std::vector<std::unique_ptr<FastReplicateWorkspace>> workspaces; // [0] is the calling thread's
};

namespace {

using parallel_storage::Slot;
using parallel_storage::SlotState;

class ParallelLoop {
public:
    ParallelLoop(const ReplicateLoop& loop, int num_simulations, ParallelStorage& storage)
        : loop_(loop), fast_(make_fast_replicate_rule(*loop.rule)), fast_model_(*loop.model),
          num_simulations_(num_simulations), threads_(storage.threads), carried_(*loop.tables),
          start_cumulative_error_(loop.design->cumulative_error), slots_(storage.slots), workspaces_(storage.workspaces)
    {
        for (auto& workspace : workspaces_) workspace->tables = *loop.tables;
        pending_.reserve(slots_.size());
    }

    // Returns the replicates done.
    int run(const OutcomeReceiver& receive)
    {
        std::vector<std::thread> workers;
        // The workers are stopped and joined however the calling thread leaves
        // (a receiver may throw).
        struct Stop {
            ParallelLoop& loop;
            std::vector<std::thread>& workers;
            ~Stop()
            {
                {
                    const std::lock_guard<std::mutex> lock(loop.mutex_);
                    loop.stop_ = true;
                }
                loop.work_ready_.notify_all();
                for (std::thread& worker : workers) worker.join();
            }
        } stop{*this, workers};
        workers.reserve(static_cast<std::size_t>(threads_));
        for (int w = 1; w < threads_; ++w)
            workers.emplace_back([this, w] { work(*workspaces_[static_cast<std::size_t>(w)]); });
        return drive(receive);
    }

private:
    Slot& slot_of(int replicate)
    {
        return *slots_[static_cast<std::size_t>((replicate - 1) % static_cast<int>(slots_.size()))];
    }

    // The calling thread: draws the trials in order, combines the outcomes in
    // order, and evaluates replicates when it has nothing else to do. A stop
    // ends the drawing; the replicates drawn by then are the run's.
    int drive(const OutcomeReceiver& receive)
    {
        FastReplicateWorkspace& own = *workspaces_[0];
        int last = num_simulations_;
        int next_generated = 1;
        int next_combined = 1;
        std::unique_lock<std::mutex> lock(mutex_);
        while (next_combined <= last) {
            Slot& oldest = slot_of(next_combined);
            if (oldest.state == SlotState::done) {
                lock.unlock();
                combine(oldest, next_combined, receive);
                lock.lock();
                oldest.state = SlotState::free;
                ++next_combined;
                continue;
            }
            if (next_generated <= last && slot_of(next_generated).state == SlotState::free) {
                if (next_generated > 1 && loop_.stop_requested && loop_.stop_requested()) {
                    last = next_generated - 1;
                    continue;
                }
                Slot& slot = slot_of(next_generated);
                lock.unlock();
                generate(slot);
                lock.lock();
                slot.state = SlotState::ready;
                pending_.push_back(&slot);
                ++next_generated;
                work_ready_.notify_one();
                continue;
            }
            if (Slot* slot = take_pending()) {
                lock.unlock();
                evaluate(*slot, own);
                lock.lock();
                slot->state = SlotState::done;
                continue;
            }
            replicate_done_.wait(lock);
        }
        return last;
    }

    void work(FastReplicateWorkspace& workspace)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_ready_.wait(lock, [this] { return stop_ || !pending_.empty(); });
            if (stop_) return;
            Slot* slot = take_pending();
            lock.unlock();
            evaluate(*slot, workspace);
            lock.lock();
            slot->state = SlotState::done;
            replicate_done_.notify_one();
        }
    }

    // The oldest replicate waiting for evaluation; called under the lock.
    Slot* take_pending()
    {
        if (pending_.empty()) return nullptr;
        Slot* slot = pending_.front();
        pending_.erase(pending_.begin());
        slot->state = SlotState::taken;
        return slot;
    }

    void generate(Slot& slot)
    {
        slot.diagnostics.clear();
        generate_trial_fast(loop_.rule->sample_size, slot.sample, loop_.design->seed, *loop_.generator, fast_model_,
                            slot.diagnostics);
        slot.generation_diagnostics = slot.diagnostics.count();
    }

    void evaluate(Slot& slot, FastReplicateWorkspace& workspace)
    {
        const bool user_errors = loop_.rule->boundaries.method == method_error_spending;
        if (user_errors)
            slot.cumulative_error = start_cumulative_error_;
        else
            slot.cumulative_error.fill(std::bit_cast<float>(unwritten_bits));
        slot.upper_boundary.fill(std::bit_cast<float>(unwritten_bits));
        slot.diagnostics.truncate(slot.generation_diagnostics);
        evaluate_replicate_fast(fast_, slot.sample, workspace, slot.cumulative_error, slot.upper_boundary,
                                slot.diagnostics, slot.outcome);
        slot.needs_order = workspace.read_earlier_replicate;
        slot.visited = workspace.visited;
        for (int k = 1; k <= max_analyses; ++k) {
            if (!slot.visited[static_cast<std::size_t>(k)]) continue;
            for (int i = 1; i <= max_statistics; ++i) {
                slot.tables.observed_variances[i][k] = workspace.tables.observed_variances[i][k];
                slot.tables.boundary_history[i][k] = workspace.tables.boundary_history[i][k];
            }
        }
    }

    // On the calling thread, in replicate order.
    void combine(Slot& slot, int replicate, const OutcomeReceiver& receive)
    {
        if (slot.needs_order) {
            FastReplicateWorkspace& own = *workspaces_[0];
            own.tables = carried_;
            evaluate(slot, own);
        }
        slot.diagnostics.flush_to(*loop_.diagnostics);
        TrialDesign& design = *loop_.design;
        for (int k = 0; k <= max_analyses; ++k) {
            if (written(slot.cumulative_error[k])) design.cumulative_error[k] = slot.cumulative_error[k];
            if (written(slot.upper_boundary[k])) design.upper_boundary[k] = slot.upper_boundary[k];
        }
        for (int k = 1; k <= max_analyses; ++k) {
            if (!slot.visited[static_cast<std::size_t>(k)]) continue;
            for (int i = 1; i <= max_statistics; ++i) {
                carried_.observed_variances[i][k] = slot.tables.observed_variances[i][k];
                carried_.boundary_history[i][k] = slot.tables.boundary_history[i][k];
            }
        }
        receive(slot.outcome, replicate);
    }

    const ReplicateLoop& loop_;
    const FastReplicateRule fast_;
    const FastTrialModel fast_model_;
    const int num_simulations_;
    const int threads_;
    BoundaryTables carried_; // the tables as the replicates combined so far leave them
    const AnalysisArray start_cumulative_error_;
    std::vector<std::unique_ptr<Slot>>& slots_;
    std::vector<std::unique_ptr<FastReplicateWorkspace>>& workspaces_; // [0] is the calling thread's

    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable replicate_done_;
    std::vector<Slot*> pending_; // generated, not yet taken, oldest first
    bool stop_ = false;
};

} // namespace

bool parallel_replicates_cover(int method) { return method >= method_error_spending && method <= method_user; }

int replicate_thread_count(int requested, int num_simulations)
{
    int threads = requested >= 1 ? requested : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::min({threads, max_run_threads, num_simulations});
    return std::max(threads, 1);
}

std::shared_ptr<ParallelStorage> allocate_parallel_storage(int sample_size, int threads)
{
    auto storage = std::make_shared<ParallelStorage>();
    storage->threads = std::max(threads, 1);
    const int slots = storage->threads == 1 ? 1 : 4 * storage->threads;
    storage->slots.reserve(static_cast<std::size_t>(slots));
    for (int s = 0; s < slots; ++s) storage->slots.push_back(std::make_unique<parallel_storage::Slot>(sample_size));
    storage->workspaces.reserve(static_cast<std::size_t>(storage->threads));
    for (int w = 0; w < storage->threads; ++w)
        storage->workspaces.push_back(std::make_unique<FastReplicateWorkspace>(sample_size));
    return storage;
}

int run_parallel_replicates(const ReplicateLoop& loop, int num_simulations, ParallelStorage& storage,
                            const OutcomeReceiver& receive)
{
    if (num_simulations <= 0) return 0;
    auto parallel = std::make_unique<ParallelLoop>(loop, num_simulations, storage);
    return parallel->run(receive);
}

} // namespace trialsim
