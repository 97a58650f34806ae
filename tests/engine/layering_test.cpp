// The engine and the boundaries return facts and write no text: nothing in
// them may reach up into the report (or the boundaries into the engine), or
// a line of text would creep back into the numerical core.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace trialsim {
namespace {

namespace fs = std::filesystem;

struct Layer {
    const char* folder;
    std::vector<std::string> above; // folders whose headers it must not include
};

std::vector<std::string> includes_from_above(const Layer& layer)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(fs::path(TRIALSIM_SOURCE_DIR) / "src" / layer.folder)) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("#include \"", 0) != 0) continue;
            for (const std::string& folder : layer.above)
                if (line.rfind("#include \"" + folder + "/", 0) == 0)
                    found.push_back(entry.path().filename().string() + ": " + line);
        }
    }
    return found;
}

TEST(Layering, TheNumericalCoreIncludesNothingAboveIt)
{
    const std::vector<std::string> upper = {"report", "results", "batch", "app", "sweep", "design_files"};
    std::vector<std::string> engine_above = upper;
    std::vector<std::string> boundaries_above = upper;
    boundaries_above.push_back("engine");
    for (const Layer& layer : {Layer{"engine", engine_above}, Layer{"boundaries", boundaries_above}}) {
        SCOPED_TRACE(layer.folder);
        EXPECT_EQ(includes_from_above(layer), std::vector<std::string>{});
    }
}

} // namespace
} // namespace trialsim
