/*
 * Keeps the report as a fixed array of lines indexed from 1: next_line hands out the indexes, and
 * the store and write functions fill them. Once the store is full, next_line returns 0, and every
 * writer ignores index 0. A line asked for too late is therefore counted, but never laid out or
 * stored.
 */
#include "report/simulation_report.h"

#include <cstddef>
#include <string>

namespace trialsim {

namespace {

bool in_store(int index) { return index >= 1 && index <= report_capacity; }

} // namespace

void begin_report(SimulationReport& report)
{
    for (ReportLine& line : report.lines) line.assign({});
    report.line_count = 0;
    report.dropped_lines = 0;
}

int next_line(SimulationReport& report)
{
    // Once all 460 lines are taken, line_count stays where it is and the request is only counted
    // in dropped_lines.
    if (report.line_count >= report_capacity) {
        ++report.dropped_lines;
        return 0;
    }
    return ++report.line_count;
}

void store_line(SimulationReport& report, int index, std::string_view text)
{
    if (in_store(index)) report.lines[static_cast<std::size_t>(index)].assign(text);
}

void write_field_line(SimulationReport& report, int index, const FieldLayout& layout,
                      std::span<const FieldValue> values)
{
    // The range check comes before the layout, so a dropped line costs no formatting.
    if (in_store(index)) store_line(report, index, format_fields(layout, values));
}

void write_free_line(SimulationReport& report, int index, std::initializer_list<FreeItem> items)
{
    if (in_store(index)) store_line(report, index, free_line(items));
}

void append_field_line(SimulationReport& report, const FieldLayout& layout, std::span<const FieldValue> values)
{
    write_field_line(report, next_line(report), layout, values);
}

void append_field_line(SimulationReport& report, const FieldLayout& layout, std::initializer_list<FieldValue> values)
{
    append_field_line(report, layout, std::span<const FieldValue>(values.begin(), values.size()));
}

void append_free_line(SimulationReport& report, std::initializer_list<FreeItem> items)
{
    write_free_line(report, next_line(report), items);
}

std::string_view report_line(const SimulationReport& report, int index)
{
    // Bounded by line_count rather than by the capacity, so a line stored past the last one taken
    // reads as empty.
    if (index < 1 || index > report.line_count) return {};
    return report.lines[static_cast<std::size_t>(index)].text();
}

} // namespace trialsim
