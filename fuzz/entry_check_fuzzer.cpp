// The entry check and the readings behind every dialog field. The first byte
// chooses the mode (lowest bit) and the expected number of values (the rest);
// the remaining bytes are the typed text. Besides the sanitizers' findings,
// the fuzzer holds the check to its contract: the parse text is written only
// when accepted, an accepted list holds exactly the expected number of values,
// and a value read is the one the C library reads from the same characters.

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "design/entry_check.h"

namespace {

using namespace trialsim;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "entry_check_fuzzer: %s\n", what);
    std::abort();
}

std::vector<std::string> blank_separated(std::string_view text)
{
    std::vector<std::string> tokens;
    std::size_t position = 0;
    while ((position = text.find_first_not_of(' ', position)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find(' ', position), text.size());
        tokens.emplace_back(text.substr(position, end - position));
        position = end;
    }
    return tokens;
}

void check_list_reading(std::string_view parse_text, int expected_count)
{
    const std::vector<std::string> tokens = blank_separated(parse_text);
    if (static_cast<int>(tokens.size()) != expected_count) fail("an accepted list has another number of values");
    std::vector<float> values(tokens.size());
    if (!read_list_entry(parse_text, values)) return;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i])) fail("a list value read is not finite");
        errno = 0;
        const float expected = std::strtof(tokens[i].c_str(), nullptr);
        // Below the normal range the C library and the reader may differ on
        // subnormals; the reader's rule there is only that it gives no error.
        if (errno == 0 && std::fabs(expected) >= FLT_MIN && values[i] != expected)
            fail("a list value differs from strtof's reading of the same characters");
    }
}

void check_integer_reading(std::string_view parse_text)
{
    const IntegerEntry entry = read_integer_entry(parse_text);
    if (entry.reading != IntegerReading::value) return;
    const std::vector<std::string> tokens = blank_separated(parse_text);
    const std::string first = tokens.front().substr(0, tokens.front().find(','));
    errno = 0;
    const long long expected = std::strtoll(first.c_str(), nullptr, 10);
    if (errno != 0 || expected != entry.value) fail("an integer read differs from strtoll's reading");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const EntryMode mode = (data[0] & 1) ? EntryMode::list : EntryMode::integer;
    const int expected_count = data[0] >> 1;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    EntryBuffer parse_text;
    parse_text.fill('#');
    const EntryStatus status = check_entry_text(text, mode, expected_count, parse_text);
    const std::string_view parsed(parse_text.data(), parse_text.size());
    if (status != EntryStatus::accepted) {
        if (parsed.find_first_not_of('#') != std::string_view::npos) fail("a refused text wrote the parse text");
        return 0;
    }
    if (mode == EntryMode::list)
        check_list_reading(parsed, expected_count);
    else
        check_integer_reading(parsed);
    return 0;
}
