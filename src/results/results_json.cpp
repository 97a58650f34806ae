#include "results/results_json.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "results/real_text.h"
#include "results/run_results.h"

namespace trialsim {

namespace {

// Keys stay in the order written: the layout reads top-down like the docs.
using Json = nlohmann::ordered_json;

Json real(std::optional<double> value)
{
    if (!value || !std::isfinite(*value)) return nullptr;
    return *value;
}

Json real(float value)
{
    if (!std::isfinite(value)) return nullptr;
    return decimal_value(value);
}

Json reals(const std::vector<float>& values)
{
    Json array = Json::array();
    for (const float value : values) array.push_back(real(value));
    return array;
}

// Section by section, keys in the design file's order.
Json design_object(const std::vector<DesignFileSetting>& design)
{
    Json object = Json::object();
    for (const DesignFileSetting& setting : design) {
        Json& value = object[setting.section][setting.key];
        if (const int* choice = std::get_if<int>(&setting.value))
            value = *choice;
        else
            value = std::get<std::string>(setting.value);
    }
    return object;
}

Json analysis_object(const AnalysisResults& analysis)
{
    Json object{
        {"time", real(analysis.time)},
        {"running", analysis.running},
        {"evaluated", analysis.evaluated},
        {"rejected_upper", analysis.rejected_upper},
        {"rejected_lower", analysis.rejected_lower},
        {"stopped_futility", analysis.stopped_futility},
        {"cumulative_power", real(analysis.cumulative_power)},
        {"mean_boundary", real(analysis.mean_boundary)},
        {"mean_information", real(analysis.mean_information)},
        {"mean_events", real(analysis.mean_events)},
        {"mean_subjects", real(analysis.mean_subjects)},
    };
    // A run always has its scale; a file written before it was kept, read
    // back, writes again without it.
    if (analysis.null_variance) {
        object["null_variance"] = real(analysis.null_variance);
        object["information_ratio"] = real(analysis.information_ratio);
    }
    return object;
}

Json event_look_object(const EventLookResults& look)
{
    return Json{
        {"event_count", look.event_count},
        {"latest_time", look.latest_time ? real(*look.latest_time) : Json(nullptr)},
        {"mean_time", real(look.mean_time)},
        {"time_quartile1", real(look.time_quartile1)},
        {"time_median", real(look.time_median)},
        {"time_quartile3", real(look.time_quartile3)},
        {"mean_events", real(look.mean_events)},
    };
}

Json statistic_object(const StatisticResults& statistic)
{
    Json analyses = Json::array();
    for (const AnalysisResults& analysis : statistic.analyses) analyses.push_back(analysis_object(analysis));
    return Json{
        {"rho", real(statistic.rho)},
        {"tau", real(statistic.tau)},
        {"power", real(statistic.power)},
        {"power_se", real(statistic.power_se)},
        {"average_stopping_time", real(statistic.average_stopping_time)},
        {"expected_subjects_at_stop", real(statistic.expected_subjects_at_stop)},
        {"expected_events_at_stop", real(statistic.expected_events_at_stop)},
        {"analyses", std::move(analyses)},
    };
}

// The generator's table entries are whole numbers below 1.0E9 once seeded, so
// integers carry them exactly.
Json stream_object(const SubtractiveGenerator& generator)
{
    Json table = Json::array();
    for (std::size_t i = 1; i < generator.table.size(); ++i)
        table.push_back(static_cast<std::int64_t>(generator.table[i]));
    return Json{{"next", generator.next}, {"next_prime", generator.next_prime}, {"table", std::move(table)}};
}

} // namespace

std::string results_json(const RunResults& results)
{
    Json statistics = Json::array();
    for (const StatisticResults& statistic : results.statistics) statistics.push_back(statistic_object(statistic));
    Json document{
        {"format", results_format_tag},
        {"version", results_format_version},
        {"program_version", results.program_version},
        {"design", design_object(results.design)},
        {"seed", results.seed},
    };
    // Only a run that continued an earlier run's stream has it: older files
    // and first runs read alike.
    if (results.stream_start) document["stream_start"] = stream_object(*results.stream_start);
    document.update(Json{
        {"num_simulations", results.num_simulations},
        {"sample_size", results.sample_size},
        {"num_sides", results.num_sides},
        {"method", results.method},
        {"analysis_times", reals(results.analysis_times)},
        {"futility_boundary", results.futility_boundary.empty() ? Json(nullptr) : reals(results.futility_boundary)},
        {"statistics", std::move(statistics)},
    });
    // Only designs with analyses at numbers of events have them: the files of
    // every other design read as before.
    if (!results.event_looks.empty()) {
        Json looks = Json::array();
        for (const EventLookResults& look : results.event_looks) looks.push_back(event_look_object(look));
        document["event_looks"] = std::move(looks);
    }
    // An entry text cut inside a multi-byte character is not valid UTF-8:
    // it is written with the replacement character rather than refused.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace trialsim
