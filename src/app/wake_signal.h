#pragma once
// The command loop's wake-up: a semaphore whose count never exceeds 1, so
// that wake-ups given before the loop runs collapse into one.
//
// Not std::binary_semaphore: releasing that one when its count is already 1
// is undefined, and the mouse handler releases without knowing the count.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace trialsim {

class WakeSignal {
public:
    /// Sets the count to 1; a release at count 1 has no effect.
    void release();
    /// Waits until the count is 1, then sets it to 0.
    void acquire();
    /// Takes the count if it is 1; false when it is 0.
    bool try_acquire();
    /// As acquire, but gives up after `timeout`; false then.
    bool try_acquire_for(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable raised_changed_;
    bool raised_ = false;
};

} // namespace trialsim
