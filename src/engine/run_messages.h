#pragma once
// Message lines of a run (raises of b, analyses before any entry) share the
// report's 460 lines with the results. They stop short of the room the
// results need; the lines left out are counted and reported in one line, so a
// report never loses its results section.

#include <string>

namespace trialsim {

struct SimulationReport;

/// Where the message lines of a run's preparation go: the report in a run,
/// standard error in `trialsim-batch bounds`. A pair belongs together.
class MessageLines {
public:
    virtual ~MessageLines() = default;
    virtual void write(const std::string& line) = 0;
    virtual void write_pair(const std::string& first, const std::string& second) = 0;
};

class RunMessages final : public MessageLines {
public:
    explicit RunMessages(SimulationReport& report);

    /// Writes the lines together if the room for messages holds all of them,
    /// otherwise counts them as left out.
    void write(const std::string& line) override;
    void write_pair(const std::string& first, const std::string& second) override;

    /// One line that tells how many message lines were left out, if any.
    void write_dropped_count();

    int dropped() const { return dropped_; }

private:
    bool has_room_for(int lines) const;

    SimulationReport& report_;
    int dropped_ = 0;
};

} // namespace trialsim
