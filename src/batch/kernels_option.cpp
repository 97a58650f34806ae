/*
 * Adds --kernels and checks TRIALSIM_KERNELS through the same refusal_of test, so a name is
 * refused in the same words whichever way it is given.
 */
#include "batch/kernels_option.h"

#include <CLI/CLI.hpp>

#include <cstdlib>

#include "numerics/kernel_set.h"

namespace trialsim::batch {

namespace {

// Empty when `name` is a set that this machine can use.
std::string refusal_of(const std::string& name)
{
    const std::optional<KernelSet> set = parse_kernel_set(name);
    if (!set) return name + " is no kernel set (scalar, avx2 or avx512)";
    return kernel_set_refusal(*set);
}

} // namespace

void add_kernels_option(CLI::App& app)
{
    // CLI11 runs the validator before the callback and fails on any non-empty result, so the
    // dereference of parse_kernel_set only ever sees a name that parsed and is usable.
    app.add_option_function<std::string>(
           "--kernels", [](const std::string& name) { use_kernel_set(*parse_kernel_set(name)); },
           "The vector kernels to compute with, before the command: scalar, avx2 or avx512 (default: the fastest "
           "that this machine runs with the maths library's results; also TRIALSIM_KERNELS)")
        ->check(CLI::Validator(refusal_of, "SET", "kernel set"));
}

std::optional<std::string> kernels_variable_refusal()
{
    const char* named = std::getenv(kernels_variable);
    if (named == nullptr) return std::nullopt;
    // An empty refusal means the variable names a usable set.
    const std::string refusal = refusal_of(named);
    if (refusal.empty()) return std::nullopt;
    return std::string(kernels_variable) + ": " + refusal;
}

} // namespace trialsim::batch
