#pragma once
// The one choice of the vectorised kernels for this process.
//
// Every vectorised kernel of the engine and the boundary search belongs to a
// kernel set: the scalar reference (the maths library's own functions, one
// argument at a time), AVX2 (four lanes) or AVX-512 (eight or sixteen lanes).
// A set other than the reference gives the reference's bits only where the
// processor has its instructions and the maths library computes as the
// kernels do, so a set is trusted only after a probe of every kernel in it
// over the arguments that kernel meets. The set is decided once, on first
// use: the one named by TRIALSIM_KERNELS, or else the fastest trusted one.

#include <optional>
#include <string>
#include <string_view>

namespace trialsim {

enum class KernelSet {
    scalar, // the maths library, one argument at a time
    avx2,   // four lanes of double precision
    avx512, // eight lanes of double precision, sixteen of single
};

inline constexpr KernelSet every_kernel_set[] = {KernelSet::scalar, KernelSet::avx2, KernelSet::avx512};

/// The environment variable that forces a set: scalar, avx2 or avx512.
inline constexpr const char* kernels_variable = "TRIALSIM_KERNELS";

/// "scalar", "avx2" or "avx512".
std::string_view kernel_set_name(KernelSet set);

/// The set of that name; none for any other word.
std::optional<KernelSet> parse_kernel_set(std::string_view name);

/// Whether this processor has the instructions of `set` (and this build has
/// its code: none but the scalar set exists off x86 or without SIMD).
bool processor_runs(KernelSet set);

/// Why `set` cannot be used in this process (a line without the program's
/// name, as "this processor lacks the avx512 kernels' instructions"); empty
/// when it can: the processor runs it and every kernel of it gives the maths
/// library's bits on the probe.
std::string kernel_set_refusal(KernelSet set);

/// The set of this process: the one given to use_kernel_set, or else the one
/// named by TRIALSIM_KERNELS where it can be used, or else the fastest set
/// that can be used.
KernelSet kernel_set();

/// Makes `set` the set of this process; before any kernel runs, and only
/// for a set without a refusal.
void use_kernel_set(KernelSet set);

} // namespace trialsim
