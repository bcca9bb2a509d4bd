/*
 * Hands a three-corner surface with one coordinate that is not finite to the Collada exporter and
 * to MeshExporter in each format of the table, and checks that each call throws and leaves the old
 * file alone. The exports are wrapped in functions of one signature, so one pair of loops crosses
 * them with NaN and both infinities. Each round writes the old contents afresh before it exports,
 * so no round leans on the one before.
 */
#include "export/ColladaExporter.h"
#include "export/ExportFormat.h"
#include "export/MeshExporter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrevious = "the previous file";

std::string contents(const fs::path& path)
{
    // A file that cannot be opened gives an empty string, so a previous file that was deleted also
    // fails the comparison with kPrevious.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A surface with a coordinate that is not a finite number is written by no export: the reason is
// given, and the previous file stays as it was.
TEST(FiniteMesh, EveryExportRefusesASurfaceWithACoordinateThatIsNotFinite)
{
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path folder = fs::path(::testing::TempDir()) / ("kw-finite-" + std::to_string(getpid()));
    fs::create_directories(folder);
    using Export = std::function<void(const std::vector<Vertex>&, const std::vector<uint32_t>&, const std::string&)>;
    std::vector<std::pair<std::string, Export>> exports = {
        {"Teapot.dae", [](const auto& vertices, const auto& indices, const std::string& path) {
             ColladaExporter::exportMesh(vertices, indices, path);
         }}};
    for (const ExportFormat* format = ExportFormat::begin(); format != ExportFormat::end(); ++format) {
        exports.push_back({std::string("teapot.") + format->extension,
                           [format](const auto& vertices, const auto& indices, const std::string& path) {
                               MeshExporter::exportMesh(vertices, indices, *format, path);
                           }});
    }
    const float broken[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (const auto& [name, exportTo] : exports) {
        for (const float value : broken) {
            SCOPED_TRACE(name + " " + std::to_string(value));
            // Only the third corner's z is broken. Counting from zero, the message must therefore
            // name vertex 2.
            std::vector<Vertex> vertices(3, Vertex {{0.0f, 0.0f, 0.0f}, {}, {}});
            vertices[1].pos = {1.0f, 0.0f, 0.0f};
            vertices[2].pos = {0.0f, 1.0f, value};
            const fs::path path = folder / name;
            std::ofstream(path) << kPrevious;
            try {
                exportTo(vertices, {0, 1, 2}, path.string());
                ADD_FAILURE() << "written";
            } catch (const std::runtime_error& error) {
                EXPECT_NE(std::string(error.what()).find("vertex 2 has a coordinate that is not a finite number"),
                          std::string::npos)
                    << error.what();
            }
            EXPECT_EQ(contents(path), kPrevious);
        }
    }
    fs::remove_all(folder);
}

} // namespace
