#include "engine/fast_trial_generator.h"

#include <cmath>

#include "engine/subtractive_generator.h"
#include "engine/trial_generator.h"
#include "engine/trial_sample.h"

namespace trialsim {

namespace {

// The constants of survival_curve.cpp and subtractive_generator.cpp.
constexpr float log_guard = 1.0e-10f;
constexpr float smallest_drop = 1.0e-6f;
constexpr int table_size = 55;
constexpr double modulus = 1.0e9;
constexpr float scale = 1.0e-9f;

std::size_t at(int index) { return static_cast<std::size_t>(index); }

// interval_hazard of survival_curve.cpp.
float interval_hazard(const SurvivalCurve& c, int i, float guard)
{
    return (std::log(c.survival[at(i - 1)] + guard) - std::log(c.survival[at(i)] + guard)) /
           (c.cutpoints[at(i)] - c.cutpoints[at(i - 1)]);
}

// uniform_random's step with the state in local variables. Valid while the
// generator needs no seeding: initialised, and a seed that is not negative
// (after the first draw of a trial the seed is 1 or was already at least 0).
class Draws {
public:
    Draws(SubtractiveGenerator& generator, int& seed) : generator_(generator)
    {
        if (!generator.initialised || seed < 0) {
            first_ = uniform_random(generator, seed);
            has_first_ = true;
        }
        next_ = generator.next;
        next_prime_ = generator.next_prime;
    }
    Draws(const Draws&) = delete;
    Draws& operator=(const Draws&) = delete;
    ~Draws()
    {
        generator_.next = next_;
        generator_.next_prime = next_prime_;
    }

    float operator()()
    {
        if (has_first_) {
            has_first_ = false;
            return first_;
        }
        next_ = next_ == table_size ? 1 : next_ + 1;
        next_prime_ = next_prime_ == table_size ? 1 : next_prime_ + 1;
        float* table = generator_.table.data();
        const double difference = static_cast<double>(table[next_]) - static_cast<double>(table[next_prime_]);
        const double mj = difference + (difference < 0.0 ? modulus : 0.0);
        table[next_] = static_cast<float>(mj);
        return static_cast<float>(mj * static_cast<double>(scale));
    }

private:
    SubtractiveGenerator& generator_;
    int next_ = 0;
    int next_prime_ = 0;
    float first_ = 0;
    bool has_first_ = false;
};

} // namespace

CurveInverse make_curve_inverse(const SurvivalCurve& curve)
{
    CurveInverse inverse;
    inverse.curve = curve;
    for (int i = 1; i <= curve.count; ++i) {
        inverse.chosen[at(i)] = curve.survival[at(i - 1)] - curve.survival[at(i)] >= smallest_drop;
        inverse.hazards[at(i)] = interval_hazard(curve, i, curve.inverse_log_guard);
    }
    inverse.tail_hazard = interval_hazard(curve, curve.count, log_guard);
    return inverse;
}

float time_for_survival(const CurveInverse& inverse, float u)
{
    const SurvivalCurve& curve = inverse.curve;
    if (u >= 1.0f) return curve.cutpoints[0];
    for (int i = 1; i <= curve.count; ++i) {
        if (inverse.chosen[at(i)] && u >= curve.survival[at(i)])
            return curve.cutpoints[at(i - 1)] - std::log(u / curve.survival[at(i - 1)] + log_guard) / inverse.hazards[at(i)];
    }
    const int n = curve.count;
    return curve.cutpoints[at(n)] - std::log(u / curve.survival[at(n)] + log_guard) / inverse.tail_hazard;
}

FastTrialModel::FastTrialModel(const TrialModel& trial_model)
    : model(trial_model),
      baseline(make_curve_inverse(trial_model.baseline)),
      alternative(make_curve_inverse(trial_model.alternative)),
      control_censoring(make_curve_inverse(trial_model.control_censoring)),
      treatment_censoring(make_curve_inverse(trial_model.treatment_censoring))
{
}

namespace {

// The steps of generate_subject in trial_generator.cpp.
struct Generation {
    const FastTrialModel& fast;
    DiagnosticSink& diagnostics;
    Draws& draw;

    float own_event_time(bool control, float u) const
    {
        if (control) return time_for_survival(fast.baseline, u);
        if (fast.model.treatment_by_hazard_ratios)
            return hazard_ratio_time_for_survival(fast.model.hazard_ratio_alternative, u, diagnostics);
        return time_for_survival(fast.alternative, u);
    }

    float event_after_crossover(bool control, float event, float u) const
    {
        const CrossoverPoints& points = control ? fast.model.dropin : fast.model.dropout;
        for (int m = 1; m <= points.count; ++m) {
            const float point = points.times[at(m)];
            if (event <= point) continue;
            if (draw() > points.rates[at(m)]) continue;
            for (;;) {
                event = own_event_time(!control, u);
                if (event > point) return event;
                u = draw();
            }
        }
        return event;
    }

    void subject(bool control, TrialSample& sample, int i) const
    {
        const auto s = at(i);
        sample.entry_times[s] = draw() * fast.model.accrual_period;
        const float u = draw();
        sample.event_times[s] = event_after_crossover(control, own_event_time(control, u), u);
        const float w = draw();
        sample.censoring_times[s] =
            time_for_survival(control ? fast.control_censoring : fast.treatment_censoring, w);
        sample.groups[s] = control ? 0.0f : 1.0f;
    }
};

} // namespace

void generate_trial_fast(int n, TrialSample& sample, int& seed, SubtractiveGenerator& generator,
                         const FastTrialModel& fast, DiagnosticSink& diagnostics)
{
    if (n <= 0) return;
    Draws draw(generator, seed);
    const Generation generation{fast, diagnostics, draw};
    const int control_size = n / 2;
    for (int i = 1; i <= control_size; ++i) generation.subject(true, sample, i);
    for (int i = control_size + 1; i <= n; ++i) generation.subject(false, sample, i);
}

} // namespace trialsim
