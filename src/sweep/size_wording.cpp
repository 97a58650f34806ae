/*
 * Turns the outcome of a sample-size search into the lines the user reads. size_outcome_text
 * switches on how the search ended. A found value goes through write_found, which reads the power,
 * its standard error, the interval, the expected events and the simulation advice from the
 * outcome's document. Each other ending gets a single line. words and quantity_words choose the
 * wording by the varied quantity (sample size, final time or final event count), so the same
 * outcome is told in that quantity's unit.
 */
#include "sweep/size_wording.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "design/sample_size.h"
#include "results/real_text.h"

namespace trialsim {

namespace {

std::string power_text(double power, double se)
{
    // The power is printed to three decimals and the standard error to three significant digits:
    // 0.8123 and 0.00456 read "0.812 ± 0.00456".
    char text[64];
    std::snprintf(text, sizeof text, "%.3f ± %.3g", power, se);
    return text;
}

std::string events_text(double events)
{
    // The count is rounded to the nearest whole number before the singular is chosen, so 0.6 reads
    // "1 event" and 12.5 reads "13 events".
    const long long count = std::llround(events);
    return std::to_string(count) + (count == 1 ? " event" : " events");
}

// The value as the answer names it: the sample size and the texts that give
// it, the final time, or the count of the last analysis.
std::string words(const SizedValue& value, const SizeKey& varied)
{
    switch (varied.quantity) {
    case SizeQuantity::sample_size:
        // A sized value without a sample size prints as 0 subjects. The fixed key and its value
        // are named as well, so the answer shows both inputs that gave the size.
        return std::to_string(value.sample_size.value_or(0)) + " subjects (" + varied.key.name + " " + value.text +
               ", " + varied.fixed_name + " " + shortest_text(varied.fixed) + ")";
    // The time as the design holds it, single precision: 5.31, not 5.3100000000000005.
    case SizeQuantity::final_time:
        return shortest_text(static_cast<float>(value.value)) + " (analysis_times " + value.text + ")";
    case SizeQuantity::final_events: return events_text(value.value) + " (analysis_events " + value.text + ")";
    }
    // Reached only for a quantity outside the enum's cases, and gives empty text.
    return {};
}

// The answer's first words, the unit of its interval and what the fit's x is.
struct QuantityWords {
    const char* answer;
    const char* unit;
    const char* fitted_on;
};

QuantityWords quantity_words(SizeQuantity quantity)
{
    switch (quantity) {
    case SizeQuantity::sample_size: return {"Sample size ", " subjects", "sample size"};
    case SizeQuantity::final_time: return {"Final analysis time ", "", "final analysis time"};
    case SizeQuantity::final_events: return {"Final analysis at ", " events", "event count of the final analysis"};
    }
    // This fallback is reached only for a quantity outside the listed cases, so every part of the
    // answer is empty.
    return {"", "", ""};
}

void write_found(const SizeOutcome& outcome, const SizeKey& varied, std::ostream& out)
{
    // The power, its standard error, the bounds, the events, simulations_for_width and
    // wanted_width are all dereferenced without a check, so this is only for a found search whose
    // document holds every one of them.
    const SizeDocument& document = outcome.document;
    const std::string statistic = "statistic " + std::to_string(document.statistic);
    const QuantityWords quantity = quantity_words(varied.quantity);
    out << quantity.answer << words(outcome.said, varied) << ": power of " << statistic << " = "
        << power_text(*document.power, *document.power_se) << ", target " << shortest_text(document.target_power)
        << '\n';
    // The unit is empty for the final time, so its interval and neighbours read as bare numbers.
    const std::string unit = quantity.unit;
    out << "  95% interval: " << shortest_text(document.lower->value) << " to " << shortest_text(document.upper->value)
        << unit << '\n';
    // A neighbour is labelled by comparison with the answered value: one below it is smaller, and
    // any other, an equal one included, is printed as larger.
    for (const SizeOutcome::Neighbour& neighbour : outcome.neighbours)
        out << (neighbour.size < outcome.said.value ? "  next smaller: " : "  next larger:  ")
            << shortest_text(neighbour.size) << unit << ": power "
            << power_text(neighbour.power.power, neighbour.power.se) << '\n';
    char events[32];
    std::snprintf(events, sizeof events, "%.1f", *document.events);
    out << "  expected events at the stop: " << events << '\n';
    int fitted = 0;
    // This counts only the points the probit fit used, so the line can read "over 7 of 9 points"
    // when some simulated points were left out of the fit.
    for (const SearchPoint& point : outcome.search.points) fitted += point.fitted ? 1 : 0;
    out << "  The powers are read from a probit fit of the power on the square root of the " << quantity.fitted_on
        << " over " << fitted << " of " << outcome.search.points.size() << " points, each of "
        << document.num_simulations << " simulations from its own seed (" << document.point_seeds.at(0) << ", "
        << document.point_seeds.at(1) << ", ...).\n";
    out << "  About " << *document.simulations_for_width
        << " simulations per point (num_simulations) would narrow the interval to "
        << significant_text(*document.wanted_width, 3) << unit << ".\n";
}

} // namespace

std::string size_outcome_text(const SizeOutcome& outcome, const SizePlan& plan)
{
    std::ostringstream out;
    const SizeKey& varied = plan.varied;
    const std::string statistic = "statistic " + std::to_string(outcome.document.statistic);
    const std::string target = shortest_text(outcome.document.target_power);
    switch (outcome.search.outcome) {
    case SearchOutcome::found: write_found(outcome, varied, out); break;
    case SearchOutcome::smallest_reaches:
        out << "Already the smallest value searched, " << words(outcome.said, varied) << ", reaches power " << target
            << " for " << statistic << ".\n";
        break;
    case SearchOutcome::largest_falls_short: {
        // The power at the largest point is its raw share of rejections, with the binomial
        // standard error sqrt(p(1-p)/n): 70 rejections in 100 simulations give 0.700 ± 0.0458.
        // back() needs at least one searched point.
        const PointPower& last = outcome.search.points.back().power;
        const double power = static_cast<double>(last.rejections) / last.simulations;
        out << "No value up to " << words(outcome.said, varied) << " reaches power " << target << " for " << statistic
            << ": its power there is " << power_text(power, std::sqrt(power * (1 - power) / last.simulations)) << ".\n";
        break;
    }
    case SearchOutcome::no_rise:
        out << "The power of " << statistic << " does not rise with " << varied.key.name
            << " over the values simulated; no value is claimed.\n";
        break;
    }
    return out.str();
}

std::string size_refusal_text(const SizeOutcome& outcome)
{
    // The refusal text from the outcome is appended as it stands.
    return "a design of the search is not simulated: " + outcome.refusal;
}

} // namespace trialsim
