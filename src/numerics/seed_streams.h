#pragma once
// Which seeds share a random stream. The generator starts from
// 161803392 - |seed| in single precision (seed_start), so neighbouring seeds
// whose starts round to the same float draw the same numbers: near 666 runs
// of 16 seeds do, and only seeds of magnitude above 128248960 (starts below
// 2^25) can have a stream of their own.

#include <optional>

namespace trialsim {

/// A seed that shares its stream with a neighbour: the run of neighbouring
/// seeds that draw the same numbers, and the nearest seeds on either side
/// whose stream is their own (none found: nullopt). Seeds keep the sign of
/// the seed asked about; a sign does not change the stream, only whether a
/// run restarts it.
struct SharedSeedStream {
    int seed = 0;
    int first = 0; // the run, first <= seed <= last in magnitude order
    int last = 0;
    std::optional<int> own_below; // nearest in magnitude below |seed| (same sign)
    std::optional<int> own_above; // nearest in magnitude above |seed|
};

/// Whether `seed`'s neighbours (magnitude one less or one more, 0 excepted:
/// it stands for the built-in seed) draw the same numbers as `seed`; the facts
/// when they do. The seed must be one the generator takes (generator_takes_seed).
std::optional<SharedSeedStream> shared_seed_stream(int seed);

} // namespace trialsim
