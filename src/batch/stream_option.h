#pragma once
// The --stream-from option of "run": start the random stream where a saved
// run started it, so that a desktop run which continued an earlier run's
// stream can be repeated exactly.

#include <string>

namespace trialsim {
struct TrialDesign;
struct SubtractiveGenerator;
} // namespace trialsim

namespace trialsim::batch {

/// Reads the results file at `path` and sets up the run as that run began: the
/// design's seed becomes the file's "seed", and the generator takes the
/// file's "stream_start" (left unseeded when the file has none, so that the
/// run starts the stream at the seed). Returns the line that refuses the file,
/// or an empty string: a file whose design block is not the block a run of
/// `design` writes, a seed the dialog would refuse, a seed other than the
/// design's without a stream_start, or a stream_start in no state that
/// drawing leaves.
std::string start_stream_from(const std::string& path, TrialDesign& design, SubtractiveGenerator& generator);

} // namespace trialsim::batch
