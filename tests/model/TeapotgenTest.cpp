#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "ConstructionTestSupport.h"
#include "model/TeapotMeshGenerator.h"
#include "model/TeapotProperties.h"
#include "tests/support/TextFile.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs teapotgen with the given arguments in a scratch directory of its own.
class TeapotgenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Unique per process: other checkouts may run the same tests at the same time.
        scratch = fs::path(::testing::TempDir()) /
                  ("teapotgen_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        TeapotProperties::instance()->copyFrom(TeapotProperties{});
    }
    void TearDown() override
    {
        fs::remove_all(scratch);
        TeapotProperties::instance()->copyFrom(TeapotProperties{});
    }

    fs::path writeProperties(const std::string& name, const std::string& text)
    {
        const fs::path path = scratch / name;
        std::ofstream(path) << text;
        return path;
    }

    // `setup` is shell text run before the tool, in the same shell (limits, another user).
    RunResult run(const std::string& arguments, const std::string& setup = "")
    {
        const fs::path out = scratch / "stdout.txt";
        const fs::path err = scratch / "stderr.txt";
        const std::string command = setup + "'" + TEAPOTGEN_PATH + "' " + arguments + " >'" + out.string() +
                                    "' 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        RunResult result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = readText(out);
        result.err = readText(err);
        fs::remove(out);
        fs::remove(err);
        return result;
    }

    fs::path scratch;
};

TEST_F(TeapotgenTest, DefaultRunPrintsTheGeneration)
{
    const RunResult result = run("");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");

    const ConsoleCapture console;
    VertexLists vertexLists;
    IndexLists indexLists;
    generateTeapotMesh(vertexLists, indexLists);
    EXPECT_EQ(result.out, console.text());
}

TEST_F(TeapotgenTest, BadInputIsRefusedWithOneLineAndNoDump)
{
    struct Case {
        const char* name;
        const char* fileText;      // written to bad.properties unless null
        const char* arguments;     // before --dump; $F stands for the properties file
        const char* expectedError; // part of the one stderr line
    };
    const Case cases[] = {
        {"unknown field", "heightScale = 1\n# note\n\ncolour = 2\n", "--properties $F", "bad.properties:4: unknown field 'colour'"},
        {"too few elements", "bodyDeltas = 1 2 3\n", "--properties $F", "bad.properties:1: bodyDeltas takes 10 values, got 3"},
        {"too many elements", "heightScale = 1 2\n", "--properties $F", "bad.properties:1: heightScale takes 1 value, got 2"},
        {"no value", "spoutMove =\n", "--properties $F", "bad.properties:1: spoutMove takes 1 value, got 0"},
        {"float not a number", "lidDeltas = 0 1.6 0 0.4 x 2.6 2.6\n", "--properties $F", "bad.properties:1: 'x' is not a number"},
        {"float trailing text", "heightScale = 1.0cm\n", "--properties $F", "bad.properties:1: '1.0cm' is not a number"},
        {"float not finite", "heightScale = inf\n", "--properties $F", "bad.properties:1: 'inf' is not a number"},
        {"float too large", "handleExtraScale = 1e39\n", "--properties $F", "bad.properties:1: '1e39' does not fit a 32-bit float"},
        {"integer with fraction", "spoutMove = 1.5\n", "--properties $F", "bad.properties:1: '1.5' is not an integer"},
        {"integer too large", "continuityClass = 0 0 2147483648 0\n", "--properties $F", "bad.properties:1: '2147483648' does not fit a 32-bit integer"},
        {"boolean word", "showOriginal = yes\n", "--properties $F", "bad.properties:1: 'yes' is not a boolean"},
        {"boolean number", "showOriginal = 2\n", "--properties $F", "bad.properties:1: '2' is not a boolean"},
        {"missing equals sign", "heightScale 1\n", "--properties $F", "bad.properties:1: expected 'name = value ...'"},
        {"field given twice", "spoutMove = 3\nspoutMove = 4\n", "--properties $F", "bad.properties:2: field 'spoutMove' given twice"},
        {"unreadable file", nullptr, "--properties missing.properties", "missing.properties: cannot be read"},
        {"unknown option", nullptr, "--colour red", "unknown argument '--colour'"},
        {"option without value", nullptr, "--properties", "--properties needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string arguments = c.arguments;
        if (c.fileText != nullptr) {
            const std::string file = writeProperties("bad.properties", c.fileText).string();
            arguments.replace(arguments.find("$F"), 2, "'" + file + "'");
        }
        const fs::path dump = scratch / "dump";
        // The dump option goes first so that a missing value in the case's own options stays last.
        const RunResult result = run("--dump '" + dump.string() + "' " + arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.expectedError), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(fs::exists(dump) && !fs::is_empty(dump));
    }
}

TEST_F(TeapotgenTest, DumpDirectoryThatCannotBeWritten)
{
    const fs::path notADirectory = writeProperties("plain.txt", "");
    const RunResult result = run("--dump '" + notADirectory.string() + "'");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(notADirectory.string() + ": cannot be used as dump directory"), std::string::npos)
        << result.err;
}

// A spout attachment row far below the body makes the construction read past the surface.
TEST_F(TeapotgenTest, GeneratorFailureExitsWithItsText)
{
    const fs::path file = writeProperties("far.properties", "spoutMove = 1000\n");
    const fs::path dump = scratch / "dump";
    const RunResult result = run("--properties '" + file.string() + "' --dump '" + dump.string() + "'");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(result.err.empty());
    EXPECT_EQ(result.err.find("teapotgen:"), std::string::npos) << "an input error was reported: " << result.err;
    EXPECT_TRUE(!fs::exists(dump) || fs::is_empty(dump));
}

template <typename T>
std::vector<T> readList(const fs::path& path)
{
    const std::string bytes = readText(path);
    EXPECT_EQ(bytes.size() % sizeof(T), 0u) << path;
    std::vector<T> list(bytes.size() / sizeof(T));
    std::memcpy(list.data(), bytes.data(), list.size() * sizeof(T));
    return list;
}

// The file's values reach the generator and the four lists come back byte for byte.
TEST_F(TeapotgenTest, DumpRoundTrip)
{
    for (const bool showNet : {true, false}) {
        SCOPED_TRACE(showNet ? "with the control net" : "without the control net");
        const fs::path file = writeProperties("shape.properties",
                                              "# flatter and wider\n"
                                              "heightScale = 0.8\n"
                                              "bodyDeltas = 2.8 2.675 2.875 3 3.5 4.5 4 4 3 3\n"
                                              "  showOriginal = 0\n"
                                              "showControlPoints = " + std::string(showNet ? "true" : "false") + "\n");
        const fs::path dump = scratch / "dump";
        const RunResult result = run("--properties '" + file.string() + "' --dump '" + dump.string() + "'");
        ASSERT_EQ(result.status, 0) << result.err;

        TeapotProperties& record = *TeapotProperties::instance();
        record.showControlPoints.store(showNet);
        record.heightScale.store(0.8f);
        record.bodyDeltas[5].store(4.5f);
        VertexLists vertexLists;
        IndexLists indexLists;
        std::string console;
        {
            const ConsoleCapture capture;
            generateTeapotMesh(vertexLists, indexLists);
            console = capture.text();
        }

        EXPECT_EQ(result.out, console);
        EXPECT_EQ(fs::file_size(dump / "surface_vertices.bin"), 11201u * 32u);
        EXPECT_TRUE(sameVertices(readList<Vertex>(dump / "surface_vertices.bin"), vertexLists[0]));
        EXPECT_EQ(readList<uint32_t>(dump / "surface_indices.bin"), indexLists[0]);
        EXPECT_EQ(fs::file_size(dump / "net_vertices.bin"), showNet ? 448u * 32u : 0u);
        EXPECT_TRUE(sameVertices(readList<Vertex>(dump / "net_vertices.bin"), vertexLists[1]));
        EXPECT_EQ(readList<uint32_t>(dump / "net_indices.bin"), indexLists[1]);
        EXPECT_EQ(std::distance(fs::directory_iterator(dump), fs::directory_iterator()), 4);
    }
}

// The extension names the format, in any letter case; the console lines stay those of the run.
TEST_F(TeapotgenTest, ExportWritesTheSurfaceInTheFormatOfTheExtension)
{
    const std::string console = run("").out;
    for (const char* name : {"Teapot.glb", "Teapot.PLY"}) {
        SCOPED_TRACE(name);
        const fs::path folder = scratch / "out";
        fs::create_directory(folder);
        const fs::path path = folder / name;
        const RunResult result = run("--export '" + path.string() + "'");
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, console);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path.string(), aiProcess_ValidateDataStructure);
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        EXPECT_EQ(scene->mMeshes[0]->mNumFaces, 20360u);
        fs::remove_all(folder);
    }
}

// A name of no known format is bad input and stops the run before it starts; a file that cannot
// be written is reported with its reason after the run. Either way no file is left, and a
// previous file is kept.
TEST_F(TeapotgenTest, ExportThatCannotBeWrittenLeavesNothing)
{
    struct Case {
        const char* name;
        const char* target;  // in the folder "out"
        const char* prepare; // shell commands (each after "&&") run in the scratch folder first
        const char* setup;   // shell text run before the tool
        int status;
        const char* expectedError;
    };
    const std::string lesserUser = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const Case cases[] = {
        {"unknown extension", "Teapot.fbx", "", "", 2, "unknown export format"},
        {"no extension", "Teapot", "", "", 2, "unknown export format"},
        {"missing folder", "missing/Teapot.glb", "", "", 3, "Cannot create a file in the folder"},
        {"read-only folder", "Teapot.glb", "&& echo previous > out/Teapot.glb && chmod 555 out", lesserUser.c_str(), 3,
         "Permission denied"},
        {"target is a folder", "Teapot.gltf", "&& mkdir out/Teapot.gltf", "", 3, "Cannot replace"},
        // As a full disk would: the files cannot grow past a few blocks.
        {"disk full half-way", "Teapot.gltf", "&& echo previous > out/Teapot.gltf", "trap '' XFSZ; ulimit -f 16; ", 3,
         "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = scratch / "out";
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms::all);
        ASSERT_EQ(std::system(("cd '" + scratch.string() + "' && true " + c.prepare).c_str()), 0);
        const auto before = [&] {
            std::vector<std::string> entries;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
                entries.push_back(entry.path().filename().string() + ":" +
                                  (entry.is_regular_file() ? readText(entry.path().string()) : "folder"));
            }
            std::sort(entries.begin(), entries.end());
            return entries;
        };
        const std::vector<std::string> entriesBefore = before();

        const RunResult result = run("--export '" + (folder / c.target).string() + "'", c.setup);

        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.expectedError), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(before(), entriesBefore);
        fs::permissions(folder, fs::perms::all);
        fs::remove_all(folder);
    }
}

// teapotgen takes any finite record, but a surface that is not finite is exported by nothing.
TEST_F(TeapotgenTest, ASurfaceThatIsNotFiniteIsNotExported)
{
    const fs::path design = scratch / "huge.teapot";
    std::ofstream(design) << "heightScale = 2e38\n";
    const fs::path target = scratch / "Teapot.obj";
    const RunResult result = run("--properties '" + design.string() + "' --export '" + target.string() + "'");
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.err.find("has a coordinate that is not a finite number"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
