#include "sweep/sweep_files.h"

#include <nlohmann/json.hpp>

#include "results/json_nesting.h"
#include "results/program_version.h"
#include "results/real_text.h"
#include "results/run_results.h"

namespace trialsim
{

namespace
{

using Json = nlohmann::ordered_json;

std::string dumped(const Json& value)
{
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

// The lines after the first moved right, so that a document written on its
// own sits inside the sweep's document; JSON strings hold no line breaks, so
// only whitespace between tokens changes.
std::string indented(std::string text, int spaces)
{
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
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
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// A number of the document as a CSV field; false for anything else.
bool number_field(const Json& value, std::string& field)
{
    if (value.is_null()) {
        field.clear();
        return true;
    }
    if (value.is_number_integer()) {
        field = value.dump();
        return true;
    }
    if (value.is_number_float()) {
        field = shortest_text(value.get<double>());
        return true;
    }
    return false;
}

bool read_statistic(const Json& object, StatisticSummary& summary)
{
    if (!object.is_object()) return false;
    const std::pair<const char*, std::string*> fields[] = {
        {"rho", &summary.rho},
        {"tau", &summary.tau},
        {"power", &summary.power},
        {"power_se", &summary.power_se},
        {"average_stopping_time", &summary.average_stopping_time},
        {"expected_subjects_at_stop", &summary.expected_subjects_at_stop},
        {"expected_events_at_stop", &summary.expected_events_at_stop},
    };
    for (const auto& [key, field] : fields) {
        const auto found = object.find(key);
        if (found == object.end() || !number_field(*found, *field)) return false;
    }
    return true;
}

} // namespace

std::string sweep_json(const SweepTable& table)
{
    std::string text = "{\n  \"format\": " + dumped(std::string(sweep_format_tag)) +
                       ",\n  \"version\": " + std::to_string(sweep_format_version) +
                       ",\n  \"program_version\": " + dumped(std::string(program_version())) +
                       ",\n  \"varied\": " + indented(dumped(table.varied), 2) + ",\n  \"points\": [";
    for (std::size_t p = 0; p < table.results.size(); ++p) {
        Json values = Json::object();
        for (std::size_t k = 0; k < table.varied.size(); ++k)
            values[table.varied[k]] = table.values[p][k];
        text += std::string(p == 0 ? "" : ",") + "\n    {\n      \"values\": " + indented(dumped(values), 6) +
                ",\n      \"results\": " + indented(table.results[p], 6) + "\n    }";
    }
    text += table.results.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

std::optional<ResultsSummary> summarize_results_document(const std::string& text)
{
    if (json_nests_deeper_than(text)) return std::nullopt;
    const Json document = Json::parse(text, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    const auto format = document.find("format");
    const auto version = document.find("version");
    const auto sample_size = document.find("sample_size");
    const auto statistics = document.find("statistics");
    if (format == document.end() || *format != results_format_tag || version == document.end() ||
        *version != results_format_version || sample_size == document.end() ||
        !sample_size->is_number_integer() || statistics == document.end() || !statistics->is_array() ||
        statistics->empty())
        return std::nullopt;
    ResultsSummary summary;
    summary.sample_size = sample_size->dump();
    for (const Json& statistic : *statistics) {
        summary.statistics.emplace_back();
        if (!read_statistic(statistic, summary.statistics.back())) return std::nullopt;
    }
    return summary;
}

std::string sweep_csv(const SweepTable& table)
{
    std::string text;
    for (const std::string& key : table.varied)
        text += csv_field(key) + ",";
    text += "statistic,rho,tau,power,power_se,average_stopping_time,expected_subjects_at_stop,"
            "expected_events_at_stop,sample_size\n";
    for (std::size_t p = 0; p < table.results.size(); ++p) {
        std::string values;
        for (const std::string& value : table.values[p])
            values += csv_field(value) + ",";
        const std::optional<ResultsSummary> summary = summarize_results_document(table.results[p]);
        if (!summary) continue;
        for (std::size_t i = 0; i < summary->statistics.size(); ++i) {
            const StatisticSummary& s = summary->statistics[i];
            text += values + std::to_string(i + 1) + "," + s.rho + "," + s.tau + "," + s.power + "," +
                    s.power_se + "," + s.average_stopping_time + "," + s.expected_subjects_at_stop + "," +
                    s.expected_events_at_stop + "," + summary->sample_size + "\n";
        }
    }
    return text;
}

} // namespace trialsim
