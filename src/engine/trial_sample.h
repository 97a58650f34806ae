#pragma once
// The subjects of one simulated trial, indexed 1..n.
//
// The columns are sized by the trial's own number of subjects: once per run
// and thread, before the first replicate (size_for), never inside the loop.

#include <cstddef>
#include <vector>

namespace trialsim {

using SubjectArray = std::vector<float>; // [1..n], [0] unused

/// Grows `column` to hold entries 0..last; a column already that long is
/// left as it is, so that storage sized for a run is not allocated again.
template <typename Column> void fit_column(Column& column, int last)
{
    const auto size = static_cast<std::size_t>(last) + 1;
    if (column.size() < size) column.resize(size);
}

struct TrialSample {
    TrialSample() = default;
    explicit TrialSample(int subjects) { size_for(subjects); }

    SubjectArray entry_times;     // calendar time of entry, years
    SubjectArray event_times;     // entry to event, years (may be infinite)
    SubjectArray censoring_times; // entry to censoring, years
    SubjectArray groups;          // 0.0 control, 1.0 treatment (as randomised)

    /// Room for subjects 1..subjects.
    void size_for(int subjects)
    {
        for (SubjectArray* column : {&entry_times, &event_times, &censoring_times, &groups})
            fit_column(*column, subjects);
    }
};

} // namespace trialsim
