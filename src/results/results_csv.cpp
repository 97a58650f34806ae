/*
 * Builds the CSV text row by row. results_csv writes the header, adding the event-look columns
 * when the run has looks. It then calls append_row once per statistic and analysis, and an
 * overload of field lays out each value. Statistics and analyses are numbered from 1 by counting
 * them as they are walked. The same event-look entry for an analysis goes on the row of every
 * statistic.
 */
#include "results/results_csv.h"

#include <cmath>
#include <optional>

#include "results/real_text.h"
#include "results/run_results.h"

namespace trialsim {

namespace {

// Nothing averaged (or no finite value) is an empty field, which read.csv
// and pandas both read as missing.
std::string field(std::optional<double> value)
{
    if (!value || !std::isfinite(*value)) return {};
    return shortest_text(*value);
}

// A float is written as its own shortest decimal, so a design value such as 0.1f appears as 0.1.
std::string field(float value) { return std::isfinite(value) ? shortest_text(value) : std::string(); }

std::string field(int value) { return std::to_string(value); }

std::string field(std::optional<float> value) { return value ? field(*value) : std::string(); }

void append_event_look(std::string& text, const EventLookResults& look)
{
    const std::string fields[] = {
        field(look.event_count), field(look.latest_time),    field(look.time_quartile1),
        field(look.time_median), field(look.time_quartile3), field(look.mean_events),
    };
    // Each look field is preceded by a comma because it continues a row already begun; mean_time
    // is not written, since the row's time column holds it.
    for (const std::string& value : fields) text += ',' + value;
}

void append_row(std::string& text, int statistic_number, const StatisticResults& statistic, int analysis_number,
                const AnalysisResults& analysis, const std::vector<EventLookResults>& looks)
{
    const std::string fields[] = {
        field(statistic_number),
        field(statistic.rho),
        field(statistic.tau),
        field(analysis_number),
        field(analysis.time),
        field(analysis.running),
        field(analysis.rejected_upper),
        field(analysis.rejected_lower),
        field(analysis.stopped_futility),
        field(analysis.cumulative_power),
        field(analysis.mean_boundary),
        field(analysis.mean_information),
        field(analysis.mean_events),
        field(analysis.mean_subjects),
        field(analysis.null_variance),
        field(analysis.information_ratio),
    };
    bool first = true;
    for (const std::string& value : fields) {
        if (!first) text += ',';
        text += value;
        first = false;
    }
    // Looks are indexed by analysis number minus one, so when any are present there must be one
    // for each analysis of every statistic.
    if (!looks.empty()) append_event_look(text, looks[static_cast<std::size_t>(analysis_number - 1)]);
    text += '\n';
}

} // namespace

std::string results_csv(const RunResults& results)
{
    std::string text(results_csv_header);
    if (!results.event_looks.empty()) text += event_look_csv_columns;
    text += '\n';
    int i = 0;
    for (const StatisticResults& statistic : results.statistics) {
        ++i;
        int k = 0;
        for (const AnalysisResults& analysis : statistic.analyses)
            append_row(text, i, statistic, ++k, analysis, results.event_looks);
    }
    return text;
}

} // namespace trialsim
