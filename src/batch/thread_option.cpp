/*
 * Reads the --threads value into an int, and words that option's help text; parse_threads returns
 * an empty string when it accepts the text, or else the line that refuses it.
 */
#include "batch/thread_option.h"

#include <charconv>
#include <system_error>

#include "engine/run_options.h"
#include "files/one_line_text.h"

namespace trialsim::batch {

std::string parse_threads(const std::string& text, int& threads)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, threads);
    // The whole text must be digits, with an optional leading '-' and no '+' or spaces; a value
    // that only overflows the int still counts as a number.
    if (text.empty() || stop != end || (error != std::errc{} && error != std::errc::result_out_of_range))
        return "--threads: \"" + one_line_text(text) + "\" is not a whole number";
    // An overflow is clamped: "99999999999" becomes max_run_threads, while "-99999999999" becomes
    // -1, so the next check refuses it.
    if (error == std::errc::result_out_of_range) threads = text.front() == '-' ? -1 : max_run_threads;
    if (threads < 0) return "--threads: " + text + " is negative (0 takes one per processor core)";
    return {};
}

std::string threads_help()
{
    return "Threads that evaluate replicates (default 0: one per processor core); at most " +
           std::to_string(max_run_threads) +
           " and the number of replicates are used, larger numbers are taken as that. The results are the "
           "same";
}

} // namespace trialsim::batch
