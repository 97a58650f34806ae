/*
 * write_line maps each distinct text through index_ to its slot in held_ and counts it; flush
 * writes the slots in order and empties both.
 */
#include "batch/summarised_diagnostics.h"

#include <ostream>

namespace trialsim::batch {

void SummarisedDiagnostics::note(const Diagnostic& diagnostic) { write_line(diagnostic_line(diagnostic)); }

void SummarisedDiagnostics::write_line(std::string_view line)
{
    const auto [place, added] = index_.try_emplace(std::string(line), held_.size());
    if (added) held_.push_back({place->first, 0});
    ++held_[place->second].count;
}

void SummarisedDiagnostics::flush()
{
    for (const Held& line : held_) {
        if (line.count == 1) {
            out_ << line.text << '\n';
            continue;
        }
        const std::string_view text = line.text;
        // Trailing spaces are cut before the count: "x.  " held 3 times prints "x. (repeated 3
        // times)".
        out_ << text.substr(0, text.find_last_not_of(' ') + 1) << " (repeated " << line.count << " times)\n";
    }
    out_ << std::flush;
    held_.clear();
    index_.clear();
}

} // namespace trialsim::batch
