#pragma once
// The results document that docs/results-files.md shows, as the tests read it.

#include <fstream>
#include <sstream>
#include <string>

namespace trialsim {

inline std::string example_document()
{
    std::ifstream in(TRIALSIM_DOCS_DIR "/results-example.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace trialsim
