/*
 * Computes every weighted logrank statistic in one pass over the sorted analysis set, then
 * standardises each one. Each entry leaves the risk set after it is visited. Each event first
 * updates the survival estimate and then adds its score and variance terms to all L statistics
 * through add_event, whose arrays are indexed from 1.
 */
#include "engine/logrank_statistics.h"

#include <cmath>

namespace trialsim {

namespace {

// Adds one event's weighted score and variance terms to every statistic.
void add_event(float S, float score, float variance, int L, const StatisticArray& rho, const StatisticArray& tau,
               StatisticArray& numerators, StatisticArray& variances)
{
    const float complement = 1.0f - S;
    for (int j = 1; j <= L; ++j) {
        numerators[j] = numerators[j] + std::pow(S, rho[j]) * std::pow(complement, tau[j]) * score;
        variances[j] = variances[j] + std::pow(S, 2.0f * rho[j]) * std::pow(complement, 2.0f * tau[j]) * variance;
    }
}

} // namespace

void weighted_logrank_statistics(const AnalysisSet& set, int L, const StatisticArray& rho, const StatisticArray& tau,
                                 LogrankResult& result)
{
    // The risk set starts as the whole set, and the treated count starts as the sum of the group
    // indicators.
    float at_risk = static_cast<float>(set.count);
    float treated_at_risk = 0.0f;
    for (int i = 1; i <= set.count; ++i) {
        treated_at_risk = treated_at_risk + set.observed_groups[i];
    }
    float S = 1.0f;
    result.event_count = 0;
    StatisticArray numerators{};
    StatisticArray variances{};

    for (int i = 1; i <= set.count; ++i) {
        const float x = set.observed_groups[i];
        if (set.event_flags[i] == 1) {
            ++result.event_count;
            // S is updated before the terms are added, so the weight uses the survival just after
            // the event. For example, with 4 at risk, S goes from 1 to 4/5 = 0.8.
            S = S * at_risk / (at_risk + 1.0f);
            const float score = x - treated_at_risk / at_risk;
            const float variance = (at_risk - treated_at_risk) * treated_at_risk / at_risk / at_risk;
            add_event(S, score, variance, L, rho, tau, numerators, variances);
        }
        // Every entry, censored or not, leaves the risk set only after its own terms are added, so
        // the next entry sees a risk set that starts with itself.
        at_risk = at_risk - 1.0f;
        treated_at_risk = treated_at_risk - x;
    }

    for (int j = 1; j <= L; ++j) {
        // A zero variance gives Z = 0 instead of a division by zero.
        const bool standardisable = result.event_count > 0 && variances[j] > 0.0f;
        result.z_values[j] = standardisable ? -numerators[j] / std::sqrt(variances[j]) : 0.0f;
        result.statistic_variances[j] = variances[j];
    }
}

} // namespace trialsim
