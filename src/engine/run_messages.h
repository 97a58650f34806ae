#pragma once
// The messages a run meets on its way, as facts: the raises of b before the
// replicates and the analyses at which no subject had entered. The report
// words them and decides whether they fit (report/run_report.h); the batch
// tool's bounds command writes them to standard error.

namespace trialsim {

enum class RunMessageKind {
    b_too_small,               // Haybittle-type: the last analysis cannot spend alpha; b is raised by 0.1
    haybittle_b_limit,         // Haybittle-type: b is not raised beyond `value`
    siegmund_b_reset,          // Siegmund: a b below 0.001 is set to 3
    siegmund_range_not_finite, // Siegmund: no b meets the type I error; b stays `value`
    siegmund_b_increase,       // Siegmund: the repeated test's error exceeds alpha; b is raised by 0.1
    no_entry,                  // no subject had entered by analysis time `value` of replicate `replicate`
};

struct RunMessage {
    RunMessageKind kind = RunMessageKind::b_too_small;
    float value = 0;
    int replicate = 0;
    friend bool operator==(const RunMessage&, const RunMessage&) = default;
};

/// Where the messages of a run go: its report in a run, standard error in
/// `trialsim-batch bounds`.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void message(const RunMessage& message) = 0;
};

} // namespace trialsim
