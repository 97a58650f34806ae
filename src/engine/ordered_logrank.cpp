#include "engine/ordered_logrank.h"

#include <bit>
#include <cmath>

namespace trialsim {

namespace {

std::size_t at(int index) { return static_cast<std::size_t>(index); }

int power_index(PowerPlan& plan, PowerPlan::Base base, float exponent)
{
    // The same exponent gives the same power bit for bit: equal bits, one power.
    for (int i = 0; i < plan.count; ++i) {
        const PowerPlan::Power& p = plan.powers[at(i)];
        if (p.base == base && std::bit_cast<std::uint32_t>(p.exponent) == std::bit_cast<std::uint32_t>(exponent))
            return i;
    }
    PowerPlan::Power& p = plan.powers[at(plan.count)];
    p.base = base;
    p.exponent = exponent;
    p.kind = exponent == 0.0f   ? PowerPlan::Kind::zero
             : exponent == 1.0f ? PowerPlan::Kind::one
                                : PowerPlan::Kind::general;
    return plan.count++;
}

// Events are taken in blocks, so that the values of a block stay in the
// first-level cache between the passes over it.
constexpr int block = 256;

struct EventBlock {
    int size = 0;
    float at_risk[block];
    float treated_at_risk[block];
    float x[block];
    float survival[block];
    float complement[block];
    float score[block];
    float variance[block];
};

// The values of every power of the plan at the events of the block.
void powers_of(const PowerPlan& plan, const EventBlock& b, float (*values)[block], const float** of)
{
    static constexpr float ones[block] = {
#define TRIALSIM_ONE8 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f
#define TRIALSIM_ONE64                                                                                                 \
    TRIALSIM_ONE8, TRIALSIM_ONE8, TRIALSIM_ONE8, TRIALSIM_ONE8, TRIALSIM_ONE8, TRIALSIM_ONE8, TRIALSIM_ONE8,           \
        TRIALSIM_ONE8
        TRIALSIM_ONE64,
        TRIALSIM_ONE64,
        TRIALSIM_ONE64,
        TRIALSIM_ONE64,
#undef TRIALSIM_ONE64
#undef TRIALSIM_ONE8
    };
    for (int p = 0; p < plan.count; ++p) {
        const PowerPlan::Power& power = plan.powers[at(p)];
        const float* base = power.base == PowerPlan::Base::survival ? b.survival : b.complement;
        switch (power.kind) {
        case PowerPlan::Kind::zero: of[p] = ones; break; // x^0 = 1
        case PowerPlan::Kind::one: of[p] = base; break;  // x^1 = x
        default: vector_pow(plan.kernel, base, power.exponent, values[p], b.size); of[p] = values[p];
        }
    }
}

} // namespace

PowerPlan make_power_plan(int L, const StatisticArray& rho, const StatisticArray& tau)
{
    PowerPlan plan;
    plan.num_statistics = L;
    plan.kernel = kernel_set();
    for (int j = 1; j <= L; ++j) {
        auto& of = plan.of[at(j)];
        of[0] = power_index(plan, PowerPlan::Base::survival, rho[j]);
        of[1] = power_index(plan, PowerPlan::Base::complement, tau[j]);
        of[2] = power_index(plan, PowerPlan::Base::survival, 2.0f * rho[j]);
        of[3] = power_index(plan, PowerPlan::Base::complement, 2.0f * tau[j]);
    }
    for (int p = 0; p < plan.count; ++p)
        plan.reads_survival = plan.reads_survival || plan.powers[at(p)].kind != PowerPlan::Kind::zero;
    return plan;
}

void ordered_logrank_statistics(const EventOrder& order, const PowerPlan& plan, LogrankResult& result)
{
    const int count = order.count;
    const int L = plan.num_statistics;
    const std::uint8_t* codes = order.codes.data();
    int treated = 0;
    for (int i = 0; i < count; ++i) treated += (codes[i] >> 1) & 1;

    // Before entry i (0-based) of the sorted set, i entries have left the
    // risk set: g = count - i at risk, of whom e = treated - (treated among
    // the first i). These are whole numbers below 2^24, exact in single
    // precision however they are reached.
    EventBlock b;
    float values[PowerPlan::capacity][block];
    const float* of[PowerPlan::capacity];
    float S = 1.0f;
    int events = 0;
    int treated_before = 0;
    StatisticArray numerators{};
    StatisticArray variances{};
    for (int i = 0; i < count;) {
        b.size = 0;
        for (; i < count && b.size < block; ++i) {
            const int x = (codes[i] >> 1) & 1;
            b.at_risk[b.size] = static_cast<float>(count - i);
            b.treated_at_risk[b.size] = static_cast<float>(treated - treated_before);
            b.x[b.size] = static_cast<float>(x);
            b.size += codes[i] & 1;
            treated_before += x;
        }
        events += b.size;
        // The product-limit factor with one added to the number at risk: a
        // chain of divisions, each waiting for the one before, that only the
        // weights read (the logrank's are all 1).
        if (plan.reads_survival) {
            for (int k = 0; k < b.size; ++k) {
                S = S * b.at_risk[k] / (b.at_risk[k] + 1.0f);
                b.survival[k] = S;
            }
            for (int k = 0; k < b.size; ++k) b.complement[k] = 1.0f - b.survival[k];
        }
        for (int k = 0; k < b.size; ++k) {
            const float g = b.at_risk[k];
            const float e = b.treated_at_risk[k];
            b.score[k] = b.x[k] - e / g;
            b.variance[k] = (g - e) * e / g / g;
        }
        powers_of(plan, b, values, of);
        for (int j = 1; j <= L; ++j) {
            const auto& p = plan.of[at(j)];
            const float* rho_power = of[p[0]];
            const float* tau_power = of[p[1]];
            const float* rho_power2 = of[p[2]];
            const float* tau_power2 = of[p[3]];
            float numerator = numerators[j];
            float variance = variances[j];
            for (int k = 0; k < b.size; ++k) {
                numerator = numerator + rho_power[k] * tau_power[k] * b.score[k];
                variance = variance + rho_power2[k] * tau_power2[k] * b.variance[k];
            }
            numerators[j] = numerator;
            variances[j] = variance;
        }
    }

    result.event_count = events;
    for (int j = 1; j <= L; ++j) {
        const bool standardisable = events > 0 && variances[j] > 0.0f;
        result.z_values[j] = standardisable ? -numerators[j] / std::sqrt(variances[j]) : 0.0f;
        result.statistic_variances[j] = variances[j];
    }
}

} // namespace trialsim
