#pragma once
// The progress line on a terminal ("\r300 of 1000 replicates"), rewritten in
// place. It is ended before anything else goes to standard error, so that
// an error or diagnostic starts a line of its own.

#include <memory>
#include <ostream>
#include <string>

namespace trialsim::batch {

class ProgressLine {
public:
    explicit ProgressLine(std::ostream& err) : err_(err) {}

    /// Shows `text` in place of the line's text; `last` ends the line.
    void show(const std::string& text, bool last)
    {
        err_ << '\r' << text << (last ? "\n" : "") << std::flush;
        open_ = !last;
    }

    /// Ends a line that is still open.
    void end()
    {
        if (open_) err_ << '\n' << std::flush;
        open_ = false;
    }

private:
    std::ostream& err_;
    bool open_ = false;
};

} // namespace trialsim::batch
