/*
 * Turns the shared-stream record from shared_seed_stream into text for a seed whose random numbers
 * coincide with other seeds', and yields an empty string for a seed with a stream of its own.
 * seed_stream_note gives the long wording, including the generator's starting rule.
 * seed_stream_caption gives a shorter one that fits a caption. Both add the nearest seeds with
 * streams of their own when the record names them.
 */
#include "report/seed_note.h"

#include "numerics/seed_streams.h"

namespace trialsim {

std::string seed_stream_note(int seed)
{
    const std::optional<SharedSeedStream> shared = shared_seed_stream(seed);
    if (!shared) return {};
    std::string note = "seed " + std::to_string(seed) + " draws the same random numbers as seeds " +
                       std::to_string(shared->first) + " to " + std::to_string(shared->last) +
                       " (the generator starts from 161803392 minus the seed's magnitude in single precision)";
    // With both neighbours known the plural wording is used; with only one, the condition
    // declaration below picks it for the singular wording; with neither, nothing is added.
    if (shared->own_below && shared->own_above)
        note += "; the nearest seeds with a stream of their own are " + std::to_string(*shared->own_below) + " and " +
                std::to_string(*shared->own_above);
    else if (const auto own = shared->own_below ? shared->own_below : shared->own_above)
        note += "; the nearest seed with a stream of its own is " + std::to_string(*own);
    return note;
}

std::string seed_stream_caption(int seed)
{
    const std::optional<SharedSeedStream> shared = shared_seed_stream(seed);
    if (!shared) return {};
    std::string note = "seed " + std::to_string(seed) + " shares its random numbers with seeds " +
                       std::to_string(shared->first) + " to " + std::to_string(shared->last);
    if (shared->own_below && shared->own_above)
        note += "; " + std::to_string(*shared->own_below) + " and " + std::to_string(*shared->own_above) +
                " have their own";
    else if (const auto own = shared->own_below ? shared->own_below : shared->own_above)
        note += "; " + std::to_string(*own) + " has its own";
    return note;
}

} // namespace trialsim
