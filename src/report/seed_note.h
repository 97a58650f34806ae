#pragma once
// The one line that names a seed whose random stream is not its own
// (numerics/seed_streams.h): the batch tool writes it to standard error, the
// desktop program puts it in the frame's caption, R gives it as a warning.
// A seed with a stream of its own gets no line, so its runs say what they
// always said.

#include <string>

namespace trialsim {

/// "seed 666 draws the same random numbers as seeds 657 to 672 (...); the
/// nearest seed with a stream of its own is 128248962", or empty.
std::string seed_stream_note(int seed);

/// The same, short enough for a window's caption: "seed 666 shares its random
/// numbers with seeds 664 to 680; 128248962 has its own", or empty.
std::string seed_stream_caption(int seed);

} // namespace trialsim
