#pragma once
// Diagnostics of one replicate held back until the replicates before it have
// passed on theirs, so that they come out in replicate order however the
// replicates are spread over threads. The storage is kept between replicates,
// so a run stops allocating once the buffer has grown to its largest replicate.

#include <cstddef>
#include <vector>

#include "boundaries/diagnostic.h"

namespace trialsim {

class DiagnosticBuffer final : public DiagnosticSink {
public:
    void note(const Diagnostic& diagnostic) override { held_.push_back(diagnostic); }

    /// Passes the held diagnostics to `sink` in the order they came and forgets them.
    void flush_to(DiagnosticSink& sink)
    {
        for (const Diagnostic& diagnostic : held_) sink.note(diagnostic);
        clear();
    }

    void clear() { held_.clear(); }

    std::size_t count() const { return held_.size(); }

    /// Forgets every diagnostic after the first `count`.
    void truncate(std::size_t count)
    {
        if (count < held_.size()) held_.resize(count);
    }

private:
    std::vector<Diagnostic> held_;
};

} // namespace trialsim
