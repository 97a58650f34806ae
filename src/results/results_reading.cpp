/*
 * Turns JSON text into a RunResults, a SweepResults or either one, and refuses it with one phrase
 * otherwise. parsed_json first checks the nesting depth and then parses without exceptions.
 * read_json runs a reader that throws Refusal at the first problem and turns that, or a library
 * exception, into the string alternative of Reading. The field helpers build dotted and indexed
 * paths, so each phrase names the field, as in "statistics[0].analyses[2].time". run_results reads
 * the fields in a fixed order and checks value ranges last. recognisable is a separate, looser
 * test of whether a text is a results document at all.
 */
#include "results/results_reading.h"

#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "files/one_line_text.h"
#include "results/json_nesting.h"
#include "results/results_ranges.h"

namespace trialsim {

namespace {

// Ordered, so that the design's sections and keys keep the file's order.
using Json = nlohmann::ordered_json;

// A document that does not hold what the layout promises ends the reading
// at the first problem; the phrase names the field by its path.
struct Refusal {
    // Thrown by the helpers below and caught only in read_json, which passes it through
    // one_line_text.
    std::string reason;
};

// An empty path means the document's top level: child_path("", "seed") gives "seed", and
// child_path("statistics[0]", "power") gives "statistics[0].power".
std::string child_path(const std::string& path, std::string_view key)
{
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// element_path("statistics", 2) gives "statistics[2]"; unlike child_path it has no empty-path
// case, because arrays are always named.
std::string element_path(const std::string& path, std::size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

// A missing key is refused with the full path of the key it looked for, not the path of the object
// that lacks it.
const Json& field(const Json& object, std::string_view key, const std::string& path)
{
    const auto found = object.find(std::string(key));
    if (found == object.end()) throw Refusal{"missing field '" + child_path(path, key) + "'"};
    return *found;
}

// Marked noreturn so callers can use it as the body of an if and then go on using the value as if
// the check passed.
[[noreturn]] void wrong_type(const std::string& path, std::string_view expected)
{
    throw Refusal{"field '" + path + "' is not " + std::string(expected)};
}

const Json& object_field(const Json& object, std::string_view key, const std::string& path)
{
    const Json& value = field(object, key, path);
    if (!value.is_object()) wrong_type(child_path(path, key), "an object");
    return value;
}

const Json& array_field(const Json& object, std::string_view key, const std::string& path)
{
    const Json& value = field(object, key, path);
    if (!value.is_array()) wrong_type(child_path(path, key), "an array");
    return value;
}

std::string string_field(const Json& object, std::string_view key, const std::string& path)
{
    const Json& value = field(object, key, path);
    if (!value.is_string()) wrong_type(child_path(path, key), "a string");
    return value.get<std::string>();
}

// Only JSON integers pass, so 3.0 is refused. The value is read as 64 bits so that the range test
// can see it: 3000000000 is refused as "an integer in range" rather than wrapped.
int int_value(const Json& value, const std::string& path)
{
    if (!value.is_number_integer()) wrong_type(path, "an integer");
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        wrong_type(path, "an integer in range");
    return static_cast<int>(number);
}

int int_field(const Json& object, std::string_view key, const std::string& path)
{
    return int_value(field(object, key, path), child_path(path, key));
}

// Null gives an empty optional; integers are accepted as well as reals.
std::optional<double> optional_real(const Json& value, const std::string& path)
{
    if (value.is_null()) return std::nullopt;
    if (!value.is_number()) wrong_type(path, "a number or null");
    return value.get<double>();
}

std::optional<double> optional_real_field(const Json& object, std::string_view key, const std::string& path)
{
    return optional_real(field(object, key, path), child_path(path, key));
}

// A field that files written before it existed leave out.
std::optional<double> later_real_field(const Json& object, std::string_view key, const std::string& path)
{
    if (!object.contains(key)) return std::nullopt;
    return optional_real_field(object, key, path);
}

// Integers and reals both pass and are narrowed to float.
float float_value(const Json& value, const std::string& path)
{
    if (!value.is_number()) wrong_type(path, "a number");
    return value.get<float>();
}

float float_field(const Json& object, std::string_view key, const std::string& path)
{
    return float_value(field(object, key, path), child_path(path, key));
}

// An empty array gives an empty vector; each element's path carries its index, so a bad entry is
// named as "analysis_times[3]".
std::vector<float> float_array(const Json& array, const std::string& path)
{
    std::vector<float> values;
    for (std::size_t i = 0; i < array.size(); ++i) values.push_back(float_value(array[i], element_path(path, i)));
    return values;
}

// The checks run in this order, so a non-object is refused before its format is read. A version of
// 2 when the newest is 1 is refused as newer, and 0 or a negative version as "not a version".
void check_format(const Json& document, std::string_view tag, int newest_version)
{
    if (!document.is_object()) throw Refusal{"not a JSON object"};
    const std::string format = string_field(document, "format", "");
    if (format != tag) throw Refusal{"format is '" + format + "', not '" + std::string(tag) + "'"};
    const int version = int_field(document, "version", "");
    if (version > newest_version)
        throw Refusal{"version " + std::to_string(version) + " is newer than this program reads (" +
                      std::to_string(newest_version) + ")"};
    if (version < 1) throw Refusal{"version " + std::to_string(version) + " is not a version"};
}

// Sections and keys come out in the file's order because Json is ordered. A string value is kept
// as text, and any other value must be an int in range. A section that is not an object is
// refused, while an empty design object gives no settings.
std::vector<DesignFileSetting> design_settings(const Json& design, const std::string& path)
{
    std::vector<DesignFileSetting> settings;
    for (const auto& [section, keys] : design.items()) {
        const std::string section_path = child_path(path, section);
        if (!keys.is_object()) wrong_type(section_path, "an object");
        for (const auto& [key, value] : keys.items()) {
            const std::string key_path = child_path(section_path, key);
            if (value.is_string())
                settings.push_back({section, key, value.get<std::string>()});
            else
                settings.push_back({section, key, int_value(value, key_path)});
        }
    }
    return settings;
}

// null_variance and information_ratio are read with later_real_field, so a file without them still
// reads; every other field is required.
AnalysisResults analysis_results(const Json& analysis, const std::string& path)
{
    if (!analysis.is_object()) wrong_type(path, "an object");
    AnalysisResults result;
    result.time = float_field(analysis, "time", path);
    result.running = int_field(analysis, "running", path);
    result.evaluated = int_field(analysis, "evaluated", path);
    result.rejected_upper = int_field(analysis, "rejected_upper", path);
    result.rejected_lower = int_field(analysis, "rejected_lower", path);
    result.stopped_futility = int_field(analysis, "stopped_futility", path);
    result.cumulative_power = optional_real_field(analysis, "cumulative_power", path);
    result.mean_boundary = optional_real_field(analysis, "mean_boundary", path);
    result.mean_information = optional_real_field(analysis, "mean_information", path);
    result.mean_events = optional_real_field(analysis, "mean_events", path);
    result.mean_subjects = optional_real_field(analysis, "mean_subjects", path);
    result.null_variance = later_real_field(analysis, "null_variance", path);
    result.information_ratio = later_real_field(analysis, "information_ratio", path);
    return result;
}

// Every statistic needs all of its fields, plus an "analyses" array whose elements are read one by
// one with their own paths.
StatisticResults statistic_results(const Json& statistic, const std::string& path)
{
    if (!statistic.is_object()) wrong_type(path, "an object");
    StatisticResults result;
    result.rho = float_field(statistic, "rho", path);
    result.tau = float_field(statistic, "tau", path);
    result.power = optional_real_field(statistic, "power", path);
    result.power_se = optional_real_field(statistic, "power_se", path);
    result.average_stopping_time = optional_real_field(statistic, "average_stopping_time", path);
    result.expected_subjects_at_stop = optional_real_field(statistic, "expected_subjects_at_stop", path);
    result.expected_events_at_stop = optional_real_field(statistic, "expected_events_at_stop", path);
    const std::string analyses_path = child_path(path, "analyses");
    const Json& analyses = array_field(statistic, "analyses", path);
    for (std::size_t i = 0; i < analyses.size(); ++i)
        result.analyses.push_back(analysis_results(analyses[i], element_path(analyses_path, i)));
    return result;
}

// One analysis of "event_looks"; its latest time is null without one.
EventLookResults event_look_results(const Json& look, const std::string& path)
{
    if (!look.is_object()) wrong_type(path, "an object");
    EventLookResults result;
    result.event_count = int_field(look, "event_count", path);
    const Json& latest = field(look, "latest_time", path);
    if (!latest.is_null()) result.latest_time = float_value(latest, child_path(path, "latest_time"));
    result.mean_time = optional_real_field(look, "mean_time", path);
    result.time_quartile1 = optional_real_field(look, "time_quartile1", path);
    result.time_median = optional_real_field(look, "time_median", path);
    result.time_quartile3 = optional_real_field(look, "time_quartile3", path);
    result.mean_events = optional_real_field(look, "mean_events", path);
    return result;
}

// "event_looks", one per analysis: the CSV table gives each analysis's row its look.
std::vector<EventLookResults> event_looks(const Json& looks, const RunResults& results, const std::string& path)
{
    if (!looks.is_array()) wrong_type(path, "an array");
    bool one_per_analysis = !looks.empty() && looks.size() == results.analysis_times.size();
    for (const StatisticResults& statistic : results.statistics)
        one_per_analysis = one_per_analysis && statistic.analyses.size() == looks.size();
    if (!one_per_analysis) wrong_type(path, "an array of one look per analysis");
    std::vector<EventLookResults> read;
    for (std::size_t i = 0; i < looks.size(); ++i) read.push_back(event_look_results(looks[i], element_path(path, i)));
    return read;
}

// The generator of "stream_start": indices 0..55 and 55 whole numbers from 0
// to 1.0E9 (999999999 is 1.0E9 as a float), in a state drawing can leave.
SubtractiveGenerator stream_start(const Json& stream, const std::string& path)
{
    if (!stream.is_object()) wrong_type(path, "an object");
    SubtractiveGenerator generator;
    generator.initialised = true;
    generator.next = int_field(stream, "next", path);
    generator.next_prime = int_field(stream, "next_prime", path);
    for (const int index : {generator.next, generator.next_prime})
        if (index < 0 || index >= static_cast<int>(generator.table.size()))
            wrong_type(path, "a generator (an index outside 0..55)");
    const Json& table = array_field(stream, "table", path);
    if (table.size() != generator.table.size() - 1) wrong_type(child_path(path, "table"), "an array of 55 entries");
    // Entries from 0 up to and including this modulus are accepted; only larger ones or negative
    // ones are refused.
    constexpr int modulus = 1000000000;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int entry = int_value(table[i], element_path(child_path(path, "table"), i));
        if (entry < 0 || entry > modulus) wrong_type(element_path(child_path(path, "table"), i), "at most 1.0E9");
        generator.table[i + 1] = static_cast<float>(entry);
    }
    if (!generator_state_draws(generator))
        wrong_type(path, "a generator's state (next_prime 31 entries after next, an entry other than 0)");
    return generator;
}

// The whole document at `path` ("" for a file of its own).
RunResults run_results(const Json& document, const std::string& path)
{
    if (!document.is_object()) wrong_type(path, "an object");
    if (!path.empty()) {
        // Inside a sweep the tag and version are checked the same way, but
        // the phrase names where the document sits.
        try {
            check_format(document, results_format_tag, results_format_version);
        } catch (const Refusal& refusal) {
            throw Refusal{path + ": " + refusal.reason};
        }
    }
    RunResults results;
    results.program_version = string_field(document, "program_version", path);
    results.design = design_settings(object_field(document, "design", path), child_path(path, "design"));
    results.seed = int_field(document, "seed", path);
    // Optional: without it, results.stream_start stays empty.
    if (const auto stream = document.find("stream_start"); stream != document.end())
        results.stream_start = stream_start(*stream, child_path(path, "stream_start"));
    results.num_simulations = int_field(document, "num_simulations", path);
    results.sample_size = int_field(document, "sample_size", path);
    results.num_sides = int_field(document, "num_sides", path);
    results.method = int_field(document, "method", path);
    results.analysis_times =
        float_array(array_field(document, "analysis_times", path), child_path(path, "analysis_times"));
    // The key is required but may be null, which leaves futility_boundary empty.
    const Json& futility = field(document, "futility_boundary", path);
    if (!futility.is_null()) {
        if (!futility.is_array()) wrong_type(child_path(path, "futility_boundary"), "an array or null");
        results.futility_boundary = float_array(futility, child_path(path, "futility_boundary"));
    }
    const std::string statistics_path = child_path(path, "statistics");
    const Json& statistics = array_field(document, "statistics", path);
    for (std::size_t i = 0; i < statistics.size(); ++i)
        results.statistics.push_back(statistic_results(statistics[i], element_path(statistics_path, i)));
    // Only designs with analyses at numbers of events have them.
    if (const auto looks = document.find("event_looks"); looks != document.end())
        results.event_looks = event_looks(*looks, results, child_path(path, "event_looks"));
    // The range check runs on the finished structure, so a value can only be out of range once
    // every field has its right type. Inside a sweep the phrase reads like "points[2].results:
    // field ...".
    if (std::string out = value_out_of_range(results); !out.empty())
        throw Refusal{path.empty() ? out : path + ": " + out};
    return results;
}

// Called only after check_format has confirmed that the document is an object. "varied" must be a
// non-empty array of strings.
SweepResults sweep_results(const Json& document)
{
    SweepResults sweep;
    sweep.program_version = string_field(document, "program_version", "");
    const Json& varied = array_field(document, "varied", "");
    if (varied.empty()) throw Refusal{"field 'varied' names no setting"};
    for (std::size_t i = 0; i < varied.size(); ++i) {
        if (!varied[i].is_string()) wrong_type(element_path("varied", i), "a string");
        sweep.varied.push_back(varied[i].get<std::string>());
    }
    const Json& points = array_field(document, "points", "");
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::string path = element_path("points", i);
        if (!points[i].is_object()) wrong_type(path, "an object");
        SweepPointResults point;
        const Json& values = object_field(points[i], "values", path);
        // Each point's "values" must hold a string for every varied name and is read in the order
        // of "varied"; extra keys are ignored.
        for (const std::string& name : sweep.varied) {
            const std::string values_path = child_path(path, "values");
            point.values.push_back(string_field(values, name, values_path));
        }
        // The results are read with a path, so run_results also checks the nested document's tag
        // and version.
        point.results = run_results(field(points[i], "results", path), child_path(path, "results"));
        sweep.points.push_back(std::move(point));
    }
    return sweep;
}

// The JSON of `text`, or why it is none.
Reading<Json> parsed_json(std::string_view text)
{
    if (json_nests_deeper_than(text))
        return "nested deeper than " + std::to_string(deepest_json_nesting) + " levels, not a document of trialsim";
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) return std::string("not a JSON document");
    return document;
}

// Exceptions other than these two pass on to the caller.
template <typename T, typename Read> Reading<T> read_json(const Json& document, Read read)
{
    try {
        return read(document);
    } catch (const Refusal& refusal) {
        // Keys and strings of the document appear in the phrase.
        return one_line_text(refusal.reason);
    } catch (const Json::exception&) {
        // A number beyond the range of its type.
        return std::string("a field holds a value out of range");
    }
}

// A parse failure's phrase is returned unchanged; otherwise the reader runs on the parsed
// document.
template <typename T, typename Read> Reading<T> read_document(std::string_view text, Read read)
{
    Reading<Json> document = parsed_json(text);
    if (std::string* problem = std::get_if<std::string>(&document)) return std::move(*problem);
    return read_json<T>(std::get<Json>(document), read);
}

// Checks the format with an empty path, then reads the whole document at the top level.
RunResults results_document(const Json& document)
{
    check_format(document, results_format_tag, results_format_version);
    return run_results(document, "");
}

// A number or null, as every figure of a statistic that a sweep's table shows.
bool figure(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && (found->is_null() || found->is_number());
}

// The format, the version, the sample size and the figures of at least one
// statistic: the fields by which a text is a results document at all.
bool recognisable(const Json& document)
{
    if (!document.is_object()) return false;
    const auto format = document.find("format");
    const auto version = document.find("version");
    const auto sample_size = document.find("sample_size");
    const auto statistics = document.find("statistics");
    if (format == document.end() || *format != results_format_tag || version == document.end() ||
        *version != results_format_version || sample_size == document.end() || !sample_size->is_number_integer() ||
        statistics == document.end() || !statistics->is_array() || statistics->empty())
        return false;
    for (const Json& statistic : *statistics) {
        if (!statistic.is_object()) return false;
        for (const char* key : {"rho", "tau", "power", "power_se", "average_stopping_time", "expected_subjects_at_stop",
                                "expected_events_at_stop"})
            if (!figure(statistic, key)) return false;
    }
    return true;
}

} // namespace

Reading<RunResults> parse_results_json(std::string_view text)
{
    return read_document<RunResults>(text, results_document);
}

// The text is parsed once and used for both tests; when it is not JSON, `recognised` stays false
// and `results` holds the parse problem.
ResultsDocumentReading read_results_document(std::string_view text)
{
    ResultsDocumentReading reading;
    Reading<Json> document = parsed_json(text);
    if (std::string* problem = std::get_if<std::string>(&document)) {
        reading.results = std::move(*problem);
        return reading;
    }
    reading.recognised = recognisable(std::get<Json>(document));
    reading.results = read_json<RunResults>(std::get<Json>(document), results_document);
    return reading;
}

// The tag and version are checked before any other field is read.
Reading<SweepResults> parse_sweep_json(std::string_view text)
{
    return read_document<SweepResults>(text, [](const Json& document) {
        check_format(document, sweep_format_tag, sweep_format_version);
        return sweep_results(document);
    });
}

// A string format equal to the sweep tag reads a sweep. Any other string except the results tag is
// refused with both tags named. A missing or non-string format falls through to check_format,
// which names that problem itself, so format 7 gives "field 'format' is not a string".
Reading<ChartInput> parse_chart_input(std::string_view text)
{
    return read_document<ChartInput>(text, [](const Json& document) -> ChartInput {
        if (!document.is_object()) throw Refusal{"not a JSON object"};
        const auto format = document.find("format");
        if (format != document.end() && format->is_string() && *format == sweep_format_tag) {
            check_format(document, sweep_format_tag, sweep_format_version);
            return sweep_results(document);
        }
        if (format != document.end() && format->is_string() && *format != results_format_tag)
            throw Refusal{"format is '" + format->get<std::string>() + "', not '" + std::string(results_format_tag) +
                          "' or '" + std::string(sweep_format_tag) + "'"};
        check_format(document, results_format_tag, results_format_version);
        return run_results(document, "");
    });
}

} // namespace trialsim
