#pragma once
// How a simulation run computes its replicates. Every choice gives the same
// report, bit for bit; they differ only in speed.

namespace trialsim {

struct RunOptions {
    /// The straightforward computation: one replicate after the other on the
    /// calling thread, each analysis set sorted by the exchange sort. The
    /// tests hold the faster computation to it.
    bool reference = false;
    /// Threads that evaluate replicates, the calling thread included; 0 takes
    /// the number of processor cores.
    int threads = 0;
};

} // namespace trialsim
