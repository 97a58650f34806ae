// A design file as the batch tool takes it: read, then confirmed by the code
// of the six input dialogs' OK. A design that the dialogs confirm
// must also write out as a design file that reads back to the same texts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "design_files/design_confirmation.h"
#include "design_files/design_file.h"
#include "design/design_keys.h"
#include "design/trial_design.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "design_file_fuzzer: %s\n", what);
    std::abort();
}

void check_written_design_reads_back(const trialsim::TrialDesign& design)
{
    using namespace trialsim;
    const DesignFileReading reading = parse_design_file(write_design_file(design));
    if (reading.problem)
        fail(("the written design does not read back: " + describe("written", *reading.problem)).c_str());
    // A key the file leaves out reads as empty: a design option left empty is not written.
    for (const DesignKey& field : design_keys()) {
        const std::string* text = reading.contents.text_for(field);
        const std::string_view expected = field.read(design);
        if (text ? *text != expected : !expected.empty()) fail("a written entry text reads back differently");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace trialsim;
    const DesignFileReading reading = parse_design_file(std::string(reinterpret_cast<const char*>(data), size));
    if (reading.problem) {
        (void)describe("d.toml", *reading.problem);
        return 0;
    }
    auto design = std::make_unique<TrialDesign>();
    if (const auto problem = confirm_design_file(reading.contents, *design)) {
        (void)describe("d.toml", *problem);
        return 0;
    }
    check_written_design_reads_back(*design);
    return 0;
}
