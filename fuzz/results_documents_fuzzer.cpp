// A results or sweep document as `plot` and `collect` take it from a file:
// read (results_reading), made into chart pictures, and, for a task's result,
// joined into a sweep's files as `collect` joins it. Besides
// the sanitizers' findings, the fuzzer holds them to their contracts: every
// axis of a picture is finite with a usable number of ticks, and a result
// that collect accepts gives a sweep document that reads back to itself.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "charts/chart_pictures.h"
#include "results/results_reading.h"
#include "results/sweep_document.h"

namespace {

using namespace trialsim;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "results_documents_fuzzer: %s\n", what);
    std::abort();
}

void check_axis(const charts::AxisRange& range)
{
    if (!std::isfinite(range.low) || !std::isfinite(range.high) || !(range.high > range.low))
        fail("an axis range is not finite or empty");
    if (!(range.step > 0) || !std::isfinite(range.step)) fail("an axis step is not a positive number");
    const double ticks = (range.high - range.low) / range.step;
    if (!(ticks <= 100)) fail("an axis has more than 100 ticks");
    if (range.low + range.step == range.low || range.high + range.step == range.high)
        fail("an axis step is below the values' precision");
}

void check_pictures(const ChartInput& input)
{
    for (const charts::ChartPicture& picture : charts::chart_pictures(input)) {
        // A category axis (bars, texts) places its labels itself; only value axes tick by the step.
        if (picture.categories.empty()) check_axis(picture.x_range);
        check_axis(picture.y_range);
    }
}

// A task's result as collect joins it: read into its numbers and written
// again, it must make a sweep's document that reads back and is written again
// to the same bytes, and a CSV table made without a fault.
void check_collected(const std::string& text)
{
    const ResultsDocumentReading reading = read_results_document(text);
    if (!reading.recognised || !std::holds_alternative<RunResults>(reading.results)) return;
    if (!text.starts_with('{')) return; // collect refuses it (a byte-order mark, spaces)
    const SweepResults collected{"0", {"accrual_rate"}, {{{"200"}, std::get<RunResults>(reading.results)}}};
    (void)sweep_csv(collected);
    const Reading<SweepResults> sweep = parse_sweep_json(sweep_json(collected));
    if (const std::string* problem = std::get_if<std::string>(&sweep)) {
        std::fprintf(stderr, "results_documents_fuzzer: %s\n", problem->c_str());
        fail("an accepted result gives a sweep document that does not read back");
    }
    if (sweep_json(std::get<SweepResults>(sweep)) != sweep_json(collected))
        fail("an accepted result gives a sweep document that is not written again to the same bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Reading<ChartInput> input = parse_chart_input(text);
    if (const auto* read = std::get_if<ChartInput>(&input)) check_pictures(*read);
    check_collected(text);
    return 0;
}
