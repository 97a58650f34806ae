#include "engine/ordered_logrank.h"

#include <bit>
#include <cmath>

namespace trialsim {

namespace {

int power_index(PowerPlan& plan, PowerPlan::Base base, float exponent)
{
    // The same exponent gives the same power bit for bit: equal bits, one power.
    for (int i = 0; i < plan.count; ++i) {
        const PowerPlan::Power& p = plan.powers[static_cast<std::size_t>(i)];
        if (p.base == base && std::bit_cast<std::uint32_t>(p.exponent) == std::bit_cast<std::uint32_t>(exponent))
            return i;
    }
    PowerPlan::Power& p = plan.powers[static_cast<std::size_t>(plan.count)];
    p.base = base;
    p.exponent = exponent;
    p.kind = exponent == 0.0f ? PowerPlan::Kind::zero
             : exponent == 1.0f ? PowerPlan::Kind::one
                                : PowerPlan::Kind::general;
    return plan.count++;
}

float power(const PowerPlan::Power& p, float survival, float complement)
{
    const float x = p.base == PowerPlan::Base::survival ? survival : complement;
    switch (p.kind) {
    case PowerPlan::Kind::zero: return 1.0f;
    case PowerPlan::Kind::one: return x;
    default: return std::pow(x, p.exponent);
    }
}

} // namespace

PowerPlan make_power_plan(int L, const StatisticArray& rho, const StatisticArray& tau)
{
    PowerPlan plan;
    plan.num_statistics = L;
    for (int j = 1; j <= L; ++j) {
        auto& of = plan.of[static_cast<std::size_t>(j)];
        of[0] = power_index(plan, PowerPlan::Base::survival, rho[j]);
        of[1] = power_index(plan, PowerPlan::Base::complement, tau[j]);
        of[2] = power_index(plan, PowerPlan::Base::survival, 2.0f * rho[j]);
        of[3] = power_index(plan, PowerPlan::Base::complement, 2.0f * tau[j]);
    }
    return plan;
}

void ordered_logrank_statistics(const EventOrder& order, const PowerPlan& plan, LogrankResult& result)
{
    const int count = order.count;
    const int L = plan.num_statistics;
    int treated = 0;
    for (int i = 0; i < count; ++i) treated += (order.codes[static_cast<std::size_t>(i)] & event_code_treatment) != 0;

    // At risk and treated at risk are whole numbers below 2^24, exact in
    // single precision however they are reached.
    float at_risk = static_cast<float>(count);
    float treated_at_risk = static_cast<float>(treated);
    float S = 1.0f;
    int events = 0;
    StatisticArray numerators{};
    StatisticArray variances{};
    std::array<float, PowerPlan::capacity> powers{};
    for (int i = 0; i < count; ++i) {
        const std::uint8_t code = order.codes[static_cast<std::size_t>(i)];
        const float x = (code & event_code_treatment) != 0 ? 1.0f : 0.0f;
        if ((code & event_code_flag) != 0) {
            ++events;
            S = S * at_risk / (at_risk + 1.0f);
            const float score = x - treated_at_risk / at_risk;
            const float variance = (at_risk - treated_at_risk) * treated_at_risk / at_risk / at_risk;
            const float complement = 1.0f - S;
            for (int p = 0; p < plan.count; ++p)
                powers[static_cast<std::size_t>(p)] = power(plan.powers[static_cast<std::size_t>(p)], S, complement);
            for (int j = 1; j <= L; ++j) {
                const auto& of = plan.of[static_cast<std::size_t>(j)];
                numerators[j] = numerators[j] + powers[static_cast<std::size_t>(of[0])] *
                                                    powers[static_cast<std::size_t>(of[1])] * score;
                variances[j] = variances[j] + powers[static_cast<std::size_t>(of[2])] *
                                                  powers[static_cast<std::size_t>(of[3])] * variance;
            }
        }
        at_risk = at_risk - 1.0f;
        treated_at_risk = treated_at_risk - x;
    }

    result.event_count = events;
    for (int j = 1; j <= L; ++j) {
        const bool standardisable = events > 0 && variances[j] > 0.0f;
        result.z_values[j] = standardisable ? -numerators[j] / std::sqrt(variances[j]) : 0.0f;
        result.statistic_variances[j] = variances[j];
    }
}

} // namespace trialsim
