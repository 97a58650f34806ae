#include "results/sweep_document.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "results/real_text.h"
#include "results/results_json.h"

namespace trialsim {

namespace {

using Json = nlohmann::ordered_json;

std::string dumped(const Json& value) { return value.dump(2, ' ', false, Json::error_handler_t::replace); }

// The lines after the first moved right, so that a document written on its
// own sits inside the sweep's document; JSON strings hold no line breaks, so
// only whitespace between tokens changes.
std::string indented(std::string text, int spaces)
{
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '\n') out.append(static_cast<std::size_t>(spaces), ' ');
    }
    return out;
}

std::string csv_field(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// A real as the results document holds it, or empty where the document
// holds null: the table shows the same number as the sweep's document.
std::string real_field(std::optional<double> value)
{
    if (!value || !std::isfinite(*value)) return {};
    return shortest_text(*value);
}

// A value of the design in single precision, as the document's decimal of it.
std::string real_field(float value)
{
    if (!std::isfinite(value)) return {};
    return shortest_text(decimal_value(value));
}

std::string statistic_row(const StatisticResults& s)
{
    return real_field(s.rho) + "," + real_field(s.tau) + "," + real_field(s.power) + "," + real_field(s.power_se) +
           "," + real_field(s.average_stopping_time) + "," + real_field(s.expected_subjects_at_stop) + "," +
           real_field(s.expected_events_at_stop);
}

} // namespace

std::string sweep_json(const SweepResults& sweep)
{
    std::string text = "{\n  \"format\": " + dumped(std::string(sweep_format_tag)) +
                       ",\n  \"version\": " + std::to_string(sweep_format_version) +
                       ",\n  \"program_version\": " + dumped(sweep.program_version) +
                       ",\n  \"varied\": " + indented(dumped(sweep.varied), 2) + ",\n  \"points\": [";
    for (std::size_t p = 0; p < sweep.points.size(); ++p) {
        const SweepPointResults& point = sweep.points[p];
        Json values = Json::object();
        for (std::size_t k = 0; k < sweep.varied.size(); ++k) values[sweep.varied[k]] = point.values[k];
        text += std::string(p == 0 ? "" : ",") + "\n    {\n      \"values\": " + indented(dumped(values), 6) +
                ",\n      \"results\": " + indented(results_json(point.results), 6) + "\n    }";
    }
    text += sweep.points.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

std::string sweep_csv(const SweepResults& sweep)
{
    std::string text;
    for (const std::string& key : sweep.varied) text += csv_field(key) + ",";
    text += "statistic,rho,tau,power,power_se,average_stopping_time,expected_subjects_at_stop,"
            "expected_events_at_stop,sample_size\n";
    for (const SweepPointResults& point : sweep.points) {
        std::string values;
        for (const std::string& value : point.values) values += csv_field(value) + ",";
        const std::string sample_size = std::to_string(point.results.sample_size);
        for (std::size_t i = 0; i < point.results.statistics.size(); ++i)
            text += values + std::to_string(i + 1) + "," + statistic_row(point.results.statistics[i]) + "," +
                    sample_size + "\n";
    }
    return text;
}

} // namespace trialsim
