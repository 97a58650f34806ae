#pragma once
// Diagnostic lines of one replicate held back until the replicates before it
// have written theirs, so that lines come out in replicate order however the
// replicates are spread over threads. The storage is kept between replicates,
// so a run stops allocating once the buffer has grown to its largest replicate.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/diagnostics.h"

namespace trialsim {

class DiagnosticBuffer final : public DiagnosticSink {
public:
    void write_line(int unit, std::string_view line) override
    {
        text_.append(line);
        lines_.push_back({unit, text_.size()});
    }

    /// Writes the held lines to `sink` in the order they came and forgets them.
    void flush_to(DiagnosticSink& sink)
    {
        std::size_t begin = 0;
        for (const Line& line : lines_) {
            sink.write_line(line.unit, std::string_view(text_).substr(begin, line.end - begin));
            begin = line.end;
        }
        clear();
    }

    void clear()
    {
        text_.clear();
        lines_.clear();
    }

    std::size_t line_count() const { return lines_.size(); }

    /// Forgets every line after the first `lines`.
    void truncate(std::size_t lines)
    {
        if (lines >= lines_.size()) return;
        lines_.resize(lines);
        text_.resize(lines == 0 ? 0 : lines_.back().end);
    }

private:
    struct Line {
        int unit;
        std::size_t end;  // one past the line's last character in text_
    };
    std::string text_;
    std::vector<Line> lines_;
};

} // namespace trialsim
