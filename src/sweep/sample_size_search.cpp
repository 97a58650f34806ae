#include "sweep/sample_size_search.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace trialsim
{

namespace
{

class Powers
{
  public:
    Powers(double target, const std::function<PowerEstimate(int)>& power_at, SampleSizeSearch& search)
        : target_(target), power_at_(power_at), search_(search)
    {
    }

    bool reaches(int size)
    {
        auto found = search_.powers.find(size);
        if (found == search_.powers.end()) found = search_.powers.emplace(size, power_at_(size)).first;
        return found->second.power >= target_;
    }

  private:
    double target_;
    const std::function<PowerEstimate(int)>& power_at_;
    SampleSizeSearch& search_;
};

} // namespace

SampleSizeSearch search_sample_size(int smallest, int largest, int start, double target,
                                    const std::function<PowerEstimate(int)>& power_at)
{
    SampleSizeSearch search;
    Powers powers(target, power_at, search);
    int low = 0;  // does not reach
    int high = 0; // reaches
    start = std::clamp(start, smallest, largest);
    if (powers.reaches(start)) {
        high = start;
        while (true) {
            if (high == smallest) {
                search.reached = true;
                search.chosen = high;
                return search;
            }
            const int lower = std::max(smallest, high / 2);
            if (!powers.reaches(lower)) {
                low = lower;
                break;
            }
            high = lower;
        }
    } else {
        low = start;
        while (true) {
            if (low == largest) {
                search.chosen = largest;
                return search;
            }
            const int higher = static_cast<int>(std::min<long long>(largest, 2LL * low));
            if (powers.reaches(higher)) {
                high = higher;
                break;
            }
            low = higher;
        }
    }
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (powers.reaches(middle) ? high : low) = middle;
    }
    search.reached = true;
    search.chosen = high;
    return search;
}

long long simulations_to_settle(const std::vector<PowerEstimate>& powers, double target)
{
    long long needed = 0;
    for (const PowerEstimate& estimate : powers) {
        const double distance = std::fabs(estimate.power - target);
        if (distance > 2 * estimate.se) continue;
        if (distance == 0) return -1;
        const double variance = std::max(estimate.power * (1 - estimate.power), target * (1 - target));
        needed = std::max(needed, static_cast<long long>(std::ceil(4 * variance / (distance * distance))));
    }
    return needed;
}

} // namespace trialsim
