// The bounds command line as a user types it: one argument per input line
// after "trialsim-batch bounds", parsed and, when it is valid, computed and
// printed, exactly as main() runs it.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/command.h"

namespace {

// More arguments than any valid command needs; longer inputs add nothing.
constexpr std::size_t max_arguments = 24;

std::vector<std::string> arguments_of(std::string_view input)
{
    std::vector<std::string> arguments;
    while (arguments.size() < max_arguments) {
        const std::size_t end = input.find('\n');
        arguments.emplace_back(input.substr(0, end));
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::vector<std::string> arguments =
        arguments_of(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<const char*> argv{"trialsim-batch", "bounds"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    std::ostringstream out;
    std::ostringstream err;
    trialsim::batch::run_batch(static_cast<int>(argv.size()), argv.data(), {out, err}, false);
    return 0;
}
