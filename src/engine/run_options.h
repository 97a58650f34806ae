#pragma once
// How a simulation run computes its replicates. Every choice gives the same
// report, bit for bit; they differ only in speed.

namespace trialsim {

/// The most threads a run uses, whatever it is asked for: each holds a
/// replicate's working storage, and beyond the cores there are to share
/// they only cost memory and start-up time.
inline constexpr int max_run_threads = 256;

struct RunOptions {
    /// The straightforward computation: one replicate after the other on the
    /// calling thread, each analysis set sorted by the exchange sort. The
    /// tests hold the faster computation to it.
    bool reference = false;
    /// Threads that evaluate replicates, the calling thread included; 0 takes
    /// the number of processor cores. At most max_run_threads and the
    /// number of replicates are used.
    int threads = 0;
};

} // namespace trialsim
