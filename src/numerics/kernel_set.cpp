/*
 * Decides the kernel set once per process and keeps it in an atomic int that starts undecided. The
 * first call of kernel_set runs first_choice, which tries the named set, then avx512, then avx2,
 * taking the first whose refusal is empty. A refusal asks the processor first and then the probe,
 * whose results agrees keeps in statics. use_kernel_set overwrites the choice without any check.
 */
#include "numerics/kernel_set.h"

#include <atomic>
#include <cstdlib>

#include "numerics/cpu_features.h"
#include "numerics/kernel_probe.h"

namespace trialsim {

namespace {

// Probed at most once per set and process.
bool agrees(KernelSet set)
{
    // Both statics are set on the first call, whatever set is asked about, so asking about avx2
    // also probes avx512 where the processor runs it.
    static const bool avx2 = processor_runs(KernelSet::avx2) && kernels_agree_with_library(KernelSet::avx2);
    static const bool avx512 = processor_runs(KernelSet::avx512) && kernels_agree_with_library(KernelSet::avx512);
    switch (set) {
    case KernelSet::avx2: return avx2;
    case KernelSet::avx512: return avx512;
    default: return true;
    }
}

KernelSet first_choice()
{
    if (const char* named = std::getenv(kernels_variable)) {
        const std::optional<KernelSet> set = parse_kernel_set(named);
        // An unknown name or a refused set is passed over without a message, and the fastest
        // usable set is chosen instead.
        if (set && kernel_set_refusal(*set).empty()) return *set;
    }
    for (const KernelSet set : {KernelSet::avx512, KernelSet::avx2})
        if (kernel_set_refusal(set).empty()) return set;
    return KernelSet::scalar;
}

constexpr int undecided = -1;
std::atomic<int> chosen{undecided};

} // namespace

std::string_view kernel_set_name(KernelSet set)
{
    switch (set) {
    case KernelSet::avx2: return "avx2";
    case KernelSet::avx512: return "avx512";
    default: return "scalar";
    }
}

std::optional<KernelSet> parse_kernel_set(std::string_view name)
{
    for (const KernelSet set : every_kernel_set)
        if (name == kernel_set_name(set)) return set;
    return std::nullopt;
}

bool processor_runs(KernelSet set)
{
    switch (set) {
    case KernelSet::avx2: return cpu_features().avx2_fma;
    case KernelSet::avx512: return cpu_features().avx512;
    default: return true;
    }
}

std::string kernel_set_refusal(KernelSet set)
{
    const std::string name(kernel_set_name(set));
    if (!processor_runs(set)) return "this processor or build lacks the " + name + " kernels' instructions";
    if (!agrees(set)) return "the " + name + " kernels do not give this system's maths library's results";
    return {};
}

KernelSet kernel_set()
{
    int set = chosen.load(std::memory_order_acquire);
    if (set == undecided) {
        // Threads that race here compute the same choice.
        int expected = undecided;
        // The exchange leaves a value already stored by use_kernel_set or by a racing thread in
        // place; the reload returns whichever value is there.
        chosen.compare_exchange_strong(expected, static_cast<int>(first_choice()), std::memory_order_acq_rel);
        set = chosen.load(std::memory_order_acquire);
    }
    return static_cast<KernelSet>(set);
}

void use_kernel_set(KernelSet set) { chosen.store(static_cast<int>(set), std::memory_order_release); }

} // namespace trialsim
