/*
 * Writes a sample-size search's document as one JSON object: its header fields, the answer with
 * its 95% interval, the power, power_se and events, the narrowing estimate, the probit fit and
 * every search point with its seed. Absent optional values and an unfitted fit are written as
 * null, so every document carries the same keys.
 */
#include "sweep/size_document.h"

#include <nlohmann/json.hpp>

#include "results/program_version.h"

namespace trialsim {

namespace {

using Json = nlohmann::ordered_json;

// An empty optional becomes JSON null rather than a missing key.
template <typename T> Json optional_json(const std::optional<T>& value) { return value ? Json(*value) : Json(nullptr); }

Json value_json(const std::optional<SizedValue>& value)
{
    if (!value) return nullptr;
    Json json{{"text", value->text}, {"value", value->value}};
    json["sample_size"] = optional_json(value->sample_size);
    return json;
}

Json fit_json(const ProbitFit& fit)
{
    // An unfitted fit writes null; otherwise the model and scale tags record that the fit's t is
    // the square root of the value.
    if (!fit.fitted) return nullptr;
    return Json{{"model", "probit"},          {"scale", "sqrt"},
                {"center", fit.center},       {"intercept", fit.intercept},
                {"slope", fit.slope},         {"var_intercept", fit.var_intercept},
                {"var_slope", fit.var_slope}, {"covariance", fit.covariance}};
}

Json point_json(const SearchPoint& point, int seed)
{
    const PointPower& power = point.power;
    // A point with no simulations reports power 0, as power_of does in the search.
    const double estimate = power.simulations > 0 ? static_cast<double>(power.rejections) / power.simulations : 0;
    return Json{{"value", point.value},           {"seed", seed},      {"simulations", power.simulations},
                {"rejections", power.rejections}, {"power", estimate}, {"expected_events_at_stop", power.events},
                {"fitted", point.fitted}};
}

} // namespace

std::string size_document_text(const SizeDocument& document)
{
    Json json{{"format", "trialsim-size"},
              {"version", size_format_version},
              {"program_version", std::string(program_version())},
              {"target_power", document.target_power},
              {"statistic", document.statistic},
              {"over", document.over},
              {"quantity", document.quantity},
              {"status", document.status},
              {"num_simulations", document.num_simulations}};
    json["answer"] = value_json(document.answer);
    json["interval"] =
        Json{{"level", 0.95}, {"lower", value_json(document.lower)}, {"upper", value_json(document.upper)}};
    json["power"] = optional_json(document.power);
    json["power_se"] = optional_json(document.power_se);
    json["expected_events_at_stop"] = optional_json(document.events);
    json["narrowing"] = Json{{"width", optional_json(document.wanted_width)},
                             {"num_simulations", optional_json(document.simulations_for_width)}};
    json["fit"] = fit_json(document.fit);
    Json points = Json::array();
    for (const SearchPoint& point : document.points)
        points.push_back(point_json(point, document.point_seeds.at(static_cast<std::size_t>(point.number))));
    json["points"] = points;
    // The replace handler writes invalid UTF-8 in strings as a replacement character instead of
    // throwing; the newline ends the file.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace trialsim
