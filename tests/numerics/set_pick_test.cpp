/*
 * Tests set_standing, which places a candidate at study time t from its entry, event and censoring
 * times, and pick_in_set, which copies the candidates of the asked kind into output columns and
 * returns how many. The table fixes the boundary cases of standing. The random test then takes
 * set_standing as the reference and requires every kernel set this processor runs to give the same
 * times, codes and subjects, in the candidates' order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numerics/set_pick.h"

namespace trialsim {
namespace {

// Event and censoring are times on study, compared with t - entry: with t 5 and entry 2, an event
// at 3 is final, a censoring at 3 is not yet, and a censoring at 0 leaves the subject out of the
// set.
struct StandingCase {
    const char* name;
    float t, entry, event, censoring;
    bool in_set, final;
};

// At t = 5 a subject entered at 2 has been on study 3.
const StandingCase standing_cases[] = {
    {"not yet entered", 5.0f, 6.0f, 1.0f, 9.0f, false, false},
    {"entered just now", 5.0f, 5.0f, 1.0f, 9.0f, false, false},
    {"at risk", 5.0f, 2.0f, 4.0f, 9.0f, true, false},
    {"event exactly now", 5.0f, 2.0f, 3.0f, 9.0f, true, true},
    {"event before", 5.0f, 2.0f, 1.0f, 9.0f, true, true},
    {"censored before", 5.0f, 2.0f, 4.0f, 2.5f, true, true},
    {"censored exactly now", 5.0f, 2.0f, 4.0f, 3.0f, true, false},
    {"censored at entry", 5.0f, 2.0f, 4.0f, 0.0f, false, true},
};

TEST(SetStanding, FollowsEntryEventAndCensoring)
{
    for (const StandingCase& c : standing_cases) {
        const SetStanding s = set_standing(c.t, c.entry, c.event, c.censoring);
        EXPECT_EQ(s.in_set, c.in_set) << c.name;
        EXPECT_EQ(s.final, c.final) << c.name;
        // on_study must be exactly t - entry, whether or not the subject is in the set.
        EXPECT_EQ(s.on_study, c.t - c.entry) << c.name;
    }
}

struct Picked {
    std::vector<float> times;
    std::vector<std::uint8_t> codes;
    std::vector<std::uint32_t> subjects;
};

// Each column gets n + 1 slots, so at n = 0 there is still a one-slot buffer, and is cut to the
// count k that pick_in_set returns.
Picked pick(KernelSet set, const SetColumns& columns, int n, float t, bool final)
{
    Picked p{std::vector<float>(static_cast<std::size_t>(n) + 1),
             std::vector<std::uint8_t>(static_cast<std::size_t>(n) + 1),
             std::vector<std::uint32_t>(static_cast<std::size_t>(n) + 1)};
    const int k = pick_in_set(set, columns, n, t, final, {p.times.data(), p.codes.data(), p.subjects.data()});
    p.times.resize(static_cast<std::size_t>(k));
    p.codes.resize(static_cast<std::size_t>(k));
    p.subjects.resize(static_cast<std::size_t>(k));
    return p;
}

// Every set that runs here picks what the standing of each candidate says,
// in the candidates' order; counts that are no multiple of a vector's lanes,
// ties of times and infinite censoring included.
TEST(PickInSet, EverySetPicksWhatTheStandingSays)
{
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> time(0.0f, 10.0f);
    for (const int n : {0, 1, 15, 16, 17, 100, 333}) {
        std::vector<float> entry, event, censoring, final_time;
        std::vector<std::uint8_t> code;
        std::vector<std::uint32_t> subject;
        for (int i = 0; i < n; ++i) {
            // Every ninth candidate enters at 1: none of them has entered at t = 0.5, and they all
            // tie at t = 4.
            entry.push_back(i % 9 == 0 ? 1.0f : time(rng));
            event.push_back(time(rng));
            // Every eleventh is never censored, so its final time is its event time.
            censoring.push_back(i % 11 == 0 ? std::numeric_limits<float>::infinity() : time(rng));
            final_time.push_back(std::min(event.back(), censoring.back()));
            code.push_back(static_cast<std::uint8_t>(i % 4));
            subject.push_back(static_cast<std::uint32_t>(i + 1));
        }
        const SetColumns columns{entry.data(),      event.data(), censoring.data(),
                                 final_time.data(), code.data(),  subject.data()};
        // At t = 11 every candidate has entered, since entries are drawn from [0, 10).
        for (const float t : {0.5f, 4.0f, 11.0f}) {
            for (const bool final : {true, false}) {
                Picked expected;
                for (int i = 0; i < n; ++i) {
                    const auto at = static_cast<std::size_t>(i);
                    const SetStanding s = set_standing(t, entry[at], event[at], censoring[at]);
                    if (!s.in_set || s.final != final) continue;
                    // Final candidates carry their final time, the earlier of event and censoring;
                    // candidates at risk carry their time on study.
                    expected.times.push_back(final ? final_time[at] : s.on_study);
                    expected.codes.push_back(code[at]);
                    expected.subjects.push_back(subject[at]);
                }
                for (const KernelSet set : every_kernel_set) {
                    // Sets this processor cannot run are skipped silently, so on a scalar-only
                    // machine only the scalar set is compared.
                    if (!processor_runs(set)) continue;
                    const Picked got = pick(set, columns, n, t, final);
                    const std::string where = std::string(kernel_set_name(set)) + ", n " + std::to_string(n) + ", t " +
                                              std::to_string(t) + (final ? ", final" : ", at risk");
                    EXPECT_EQ(got.times, expected.times) << where;
                    EXPECT_EQ(got.codes, expected.codes) << where;
                    EXPECT_EQ(got.subjects, expected.subjects) << where;
                }
            }
        }
    }
}

} // namespace
} // namespace trialsim
