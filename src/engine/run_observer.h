#pragma once
// What a run tells as it goes, in the order of its report: the messages, the
// boundary preparation of each statistic and the number of subjects before
// the first replicate. The report words them (report/run_report.h); the run
// itself writes no text.

#include <optional>

#include "design/trial_design.h"
#include "engine/run_messages.h"

namespace trialsim {

/// One statistic after the boundary preparation.
struct PreparedStatistic {
    int statistic = 0;
    int num_analyses = 0;
    /// Haybittle-type method: the final boundary c the search left at the last analysis.
    std::optional<float> haybittle_boundary;
    AnalysisArray null_variances{}; // V(1..K)
    float variance_min = 0;         // with the run's defaults filled in
    float variance_max = 0;
};

class RunObserver : public MessageSink {
public:
    virtual void statistic_prepared(const PreparedStatistic& prepared) = 0;
    /// Before the first replicate: every replicate has `sample_size` subjects.
    virtual void simulating(int sample_size) = 0;
};

} // namespace trialsim
