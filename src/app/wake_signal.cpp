/*
 * Implements the capped semaphore as one flag under a mutex: release raises it and wakes one
 * waiter, and each acquire variant lowers it, so several releases before an acquire give one
 * wake-up.
 */
#include "app/wake_signal.h"

namespace trialsim {

void WakeSignal::release()
{
    {
        std::scoped_lock lock(mutex_);
        raised_ = true;
    }
    raised_changed_.notify_one();
}

void WakeSignal::acquire()
{
    std::unique_lock lock(mutex_);
    raised_changed_.wait(lock, [this] { return raised_; });
    raised_ = false;
}

bool WakeSignal::try_acquire()
{
    std::scoped_lock lock(mutex_);
    const bool was_raised = raised_;
    raised_ = false;
    return was_raised;
}

bool WakeSignal::try_acquire_for(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    if (!raised_changed_.wait_for(lock, timeout, [this] { return raised_; })) return false;
    raised_ = false;
    return true;
}

} // namespace trialsim
