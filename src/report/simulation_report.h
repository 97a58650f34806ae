#pragma once
// The report of the last simulation run: a fixed store of blank-padded lines,
// filled from line 1 by the run and read by the output window and by saving.
//
// The store never grows: once its last line is taken, further lines are
// dropped and counted in `dropped_lines`, so that a run with many replicate
// messages cannot write past it.

#include <array>
#include <initializer_list>
#include <span>
#include <string_view>

#include "design/fixed_text.h"
#include "report/field_format.h"
#include "report/free_format.h"

namespace trialsim {

inline constexpr int report_capacity = 460;
inline constexpr int report_line_length = 300;

using ReportLine = FixedText<report_line_length>;

/// About 138 kB: create it once (static or on the heap), not on a small stack.
struct SimulationReport {
    std::array<ReportLine, report_capacity + 1> lines; // [1..460]; [0] unused
    int line_count = 0;                                // index of the last line written
    int dropped_lines = 0;                             // lines asked for after the store was full
};

/// Blanks every line and sets `line_count` and `dropped_lines` to 0.
void begin_report(SimulationReport& report);

/// Takes the next line: adds 1 to `line_count` and returns it. When the store
/// is full it returns 0 instead, leaves `line_count` at 460 and counts the
/// line in `dropped_lines`.
int next_line(SimulationReport& report);

/// Stores `text` at line `index`, cut to 300 characters and padded with
/// blanks. An index outside 1..460 (a dropped line) stores nothing.
void store_line(SimulationReport& report, int index, std::string_view text);

/// Lays out a field-formatted line and stores it at `index`.
void write_field_line(SimulationReport& report, int index, const FieldLayout& layout,
                      std::span<const FieldValue> values);

/// Lays out a free-format line and stores it at `index`.
void write_free_line(SimulationReport& report, int index, std::initializer_list<FreeItem> items);

/// Field-formatted line at the next line index.
void append_field_line(SimulationReport& report, const FieldLayout& layout, std::span<const FieldValue> values);
void append_field_line(SimulationReport& report, const FieldLayout& layout,
                       std::initializer_list<FieldValue> values = {});

/// Free-format line at the next line index.
void append_free_line(SimulationReport& report, std::initializer_list<FreeItem> items);

/// Line `index` without its trailing blanks, as the saved file holds it;
/// empty outside 1..`line_count`.
std::string_view report_line(const SimulationReport& report, int index);

} // namespace trialsim
