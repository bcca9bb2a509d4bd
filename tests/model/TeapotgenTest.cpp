/*
 * Runs the teapotgen program as a separate process through the shell and checks its exit status,
 * its two output streams and the files it leaves. Tests write a properties file into a scratch
 * directory where they need one, call run(), and compare the result with fixed text, with the
 * console output of a default run, or with a generation made in the test process. That last
 * comparison uses the shared record, which is therefore reset around each test. The expected
 * statuses separate the causes: 2 for refused input, 1 for a failing generator, 3 for an output
 * file that could not be made.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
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

#include "Version.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    // Starts at -1, which matches none of the statuses 0 to 3 that the tests expect.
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
        // A killed run leaves its directory behind and a later process may get the same id, so
        // leftovers are cleared first: several tests count the files they find here.
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        // Tests that generate in this process compare the outcome with the program's defaults, so
        // the record has to hold them too.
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
        // The temporary stream closes at the end of the statement, so the text is complete before
        // the program starts. Calling again with the same name replaces the earlier text.
        std::ofstream(path) << text;
        return path;
    }

    // `setup` is shell text run before the tool, in the same shell (limits, another user).
    RunResult run(const std::string& arguments, const std::string& setup = "")
    {
        const fs::path out = scratch / "stdout.txt";
        const fs::path err = scratch / "stderr.txt";
        // The setup text stands directly before the quoted program path, so it can be whole
        // commands ending in a semicolon, or a prefix such as setpriv that takes the program as
        // its argument. The outer shell opens the two redirected files, so they can be written
        // even when the program itself runs as a user with fewer rights.
        const std::string command = setup + "'" + TEAPOTGEN_PATH + "' " + arguments + " >'" + out.string() +
                                    "' 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        RunResult result;
        // std::system returns a wait status, from which the exit code must be extracted. If the
        // shell did not exit normally there is no code, and -1 stands in for it.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = readText(out);
        result.err = readText(err);
        // Both files are gone before the caller looks, so tests that count the entries of the
        // scratch directory see their own files and the program's.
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
    // SetUp has put the defaults into the shared record, and a run without a properties file uses
    // the same ones, so the two texts must agree to the byte.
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
        {"density below range", nullptr, "--export $S/Teapot.glb --density 1", "from 2 to 100, not '1'"},
        {"density above range", nullptr, "--export $S/Teapot.ply --density 101", "from 2 to 100, not '101'"},
        {"density not a number", nullptr, "--export $S/Teapot.obj --density many", "from 2 to 100, not 'many'"},
        {"density with a fraction", nullptr, "--export $S/Teapot.stl --density 7.5", "from 2 to 100, not '7.5'"},
        {"density negative", nullptr, "--export $S/Teapot.dae --density -20", "from 2 to 100, not '-20'"},
        {"density for STEP", nullptr, "--export $S/Teapot.step --density 20", "--density does not apply to .step"},
        {"density for IGES", nullptr, "--export $S/Teapot.iges --density 20", "--density does not apply to .igs"},
        {"density without export", nullptr, "--density 20", "--density needs --export"},
        {"density without value", nullptr, "--export $S/Teapot.glb --density", "--density needs a value"},
        {"solid as a mesh format", nullptr, "--export $S/Teapot.obj --solid", "--solid needs a file ending in .step, .stp, .stl or .3mf"},
        {"solid as IGES", nullptr, "--export $S/Teapot.igs --solid", "--solid needs a file ending in"},
        {"solid without export", nullptr, "--solid", "--solid needs --export"},
        {"solid twice", nullptr, "--export $S/Teapot.stl --solid --solid", "--solid given twice"},
        {"density for a solid", nullptr, "--export $S/Teapot.stl --solid --density 20", "--density does not apply to a solid"},
        {"density for 3MF", nullptr, "--export $S/Teapot.3mf --density 20", "--density does not apply to a solid"},
        {"height without solid", nullptr, "--export $S/Teapot.stl --height-mm 50", "--height-mm needs --solid"},
        {"height below range", nullptr, "--export $S/Teapot.stl --solid --height-mm 0.5", "from 1 to 10000, not '0.5'"},
        {"height above range", nullptr, "--export $S/Teapot.step --solid --height-mm 10000.5", "from 1 to 10000, not '10000.5'"},
        {"height not a number", nullptr, "--export $S/Teapot.3mf --height-mm tall", "from 1 to 10000, not 'tall'"},
        {"height not finite", nullptr, "--export $S/Teapot.3mf --height-mm nan", "from 1 to 10000, not 'nan'"},
        {"height with a unit", nullptr, "--export $S/Teapot.stl --solid --height-mm 50mm", "from 1 to 10000, not '50mm'"},
        {"vessel as a mesh format", nullptr, "--export $S/Teapot.obj --vessel", "--vessel needs a file ending in .step, .stp, .stl or .3mf"},
        {"vessel without export", nullptr, "--vessel", "--vessel needs --export"},
        {"vessel twice", nullptr, "--export $S/Teapot.stl --vessel --vessel", "--vessel given twice"},
        {"vessel and solid", nullptr, "--export $S/Teapot.stl --vessel --solid", "--vessel and --solid exclude each other"},
        {"vessel with density", nullptr, "--export $S/Teapot.stl --vessel --density 20", "--density does not apply to a vessel"},
        {"wall without vessel", nullptr, "--export $S/Teapot.stl --solid --wall-mm 2", "--wall-mm needs --vessel"},
        {"clearance without vessel", nullptr, "--export $S/Teapot.3mf --clearance-mm 0.3", "--clearance-mm needs --vessel"},
        {"wall below range", nullptr, "--export $S/Teapot.stl --vessel --wall-mm 0.3", "--wall-mm must be a number of millimetres from 0.4 to 10, not '0.3'"},
        {"wall above a tenth of the height", nullptr, "--export $S/Teapot.step --vessel --height-mm 50 --wall-mm 5.5", "from 0.4 to 5, not '5.5'"},
        {"wall not a number", nullptr, "--export $S/Teapot.stl --vessel --wall-mm thick", "from 0.4 to 10, not 'thick'"},
        {"clearance above range", nullptr, "--export $S/Teapot.3mf --vessel --clearance-mm 2.5", "--clearance-mm must be a number of millimetres from 0 to 2, not '2.5'"},
        {"clearance negative", nullptr, "--export $S/Teapot.3mf --vessel --clearance-mm -0.1", "from 0 to 2, not '-0.1'"},
        {"height for a vessel below range", nullptr, "--export $S/Teapot.stl --vessel --height-mm 0", "from 1 to 10000, not '0'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string arguments = c.arguments;
        if (c.fileText != nullptr) {
            const std::string file = writeProperties("bad.properties", c.fileText).string();
            // Swaps the two-character mark for the quoted path. A case with file text has to
            // contain the mark: without it find returns npos and replace throws.
            arguments.replace(arguments.find("$F"), 2, "'" + file + "'");
        }
        // $S stands for the scratch directory. Cases may do without it, so its position is checked
        // before the replacement.
        const std::size_t scratchAt = arguments.find("$S");
        if (scratchAt != std::string::npos) {
            arguments.replace(scratchAt, 2, scratch.string());
        }
        const fs::path dump = scratch / "dump";
        // The dump option goes first so that a missing value in the case's own options stays last.
        const RunResult result = run("--dump '" + dump.string() + "' " + arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.expectedError), std::string::npos) << result.err;
        // Counting line breaks holds the message to a single, finished line.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // The directory may or may not have been created by then, but it must not contain
        // anything.
        EXPECT_FALSE(fs::exists(dump) && !fs::is_empty(dump));
        // The export targets above are all named Teapot, so comparing the stem finds a written
        // file whatever its extension.
        for (const fs::directory_entry& entry : fs::directory_iterator(scratch)) {
            EXPECT_NE(entry.path().stem(), "Teapot") << "written: " << entry.path();
        }
    }
}

TEST_F(TeapotgenTest, DumpDirectoryThatCannotBeWritten)
{
    // An ordinary file occupies the path, so no directory can be created there and nothing can be
    // written below it.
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
    // 1000 is a well-formed integer, so the file is accepted and the failure arises in the
    // generator: status 1 instead of the 2 for refused input.
    const fs::path file = writeProperties("far.properties", "spoutMove = 1000\n");
    const fs::path dump = scratch / "dump";
    const RunResult result = run("--properties '" + file.string() + "' --dump '" + dump.string() + "'");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(result.err.empty());
    EXPECT_EQ(result.err.find("teapotgen:"), std::string::npos) << "an input error was reported: " << result.err;
    EXPECT_TRUE(!fs::exists(dump) || fs::is_empty(dump));
}

// --help and --version are answered on standard output instead of a run, whatever else is asked.
TEST_F(TeapotgenTest, HelpAndVersionAreAnsweredInsteadOfARun)
{
    const fs::path exported = scratch / "never.dae";
    const RunResult help = run("--help --export '" + exported.string() + "'");
    EXPECT_EQ(help.status, 0);
    // rfind with start position 0 can match at the very beginning alone, which makes it a test for
    // a prefix.
    EXPECT_EQ(help.out.rfind("usage: teapotgen [--properties FILE]", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("teapotgen --help | --version\n"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    // Here the export comes before the option and above it came after, so the answer must win in
    // both orders.
    const RunResult version = run("--export '" + exported.string() + "' --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("teapotgen ") + kVersion + "\n");
    EXPECT_EQ(version.err, "");
    EXPECT_FALSE(fs::exists(exported));
}

// Reads a whole file as raw elements. T has to be trivially copyable, as the bytes are copied
// straight into the list. An empty file gives an empty list.
template <typename T>
std::vector<T> readList(const fs::path& path)
{
    const std::string bytes = readText(path);
    // Not a fatal check, since those return without a value and this function has to return one.
    // After a mismatch the division drops the incomplete element at the end.
    EXPECT_EQ(bytes.size() % sizeof(T), 0u) << path;
    std::vector<T> list(bytes.size() / sizeof(T));
    // An empty list has no storage: memcpy must not be handed its null pointer, even for no bytes.
    if (!list.empty()) {
        std::memcpy(list.data(), bytes.data(), list.size() * sizeof(T));
    }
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
        // The directory is kept for the second pass, so the program must replace the files of the
        // first. The net files then have to shrink to nothing.
        const fs::path dump = scratch / "dump";
        const RunResult result = run("--properties '" + file.string() + "' --dump '" + dump.string() + "'");
        ASSERT_EQ(result.status, 0) << result.err;

        // Repeats the values of the file in the shared record. Of the ten body values only the
        // sixth, 4.5, differs from the defaults, so it is the one set here.
        TeapotProperties& record = *TeapotProperties::instance();
        record.showControlPoints.store(showNet);
        record.heightScale.store(0.8f);
        record.bodyDeltas[5].store(4.5f);
        VertexLists vertexLists;
        IndexLists indexLists;
        std::string console;
        {
            // The inner block ends the capture before the checks below, and the text is copied out
            // first.
            const ConsoleCapture capture;
            generateTeapotMesh(vertexLists, indexLists);
            console = capture.text();
        }

        EXPECT_EQ(result.out, console);
        // 11200 samples and the bottom centre, at 8 floats each: three for the position, three for
        // the colour and two for the texture coordinates.
        EXPECT_EQ(fs::file_size(dump / "surface_vertices.bin"), 11201u * 32u);
        EXPECT_TRUE(sameVertices(readList<Vertex>(dump / "surface_vertices.bin"), vertexLists[0]));
        EXPECT_EQ(readList<uint32_t>(dump / "surface_indices.bin"), indexLists[0]);
        // Hidden control points still give the two net files, at zero length, so the count of four
        // below holds in both passes.
        EXPECT_EQ(fs::file_size(dump / "net_vertices.bin"), showNet ? 448u * 32u : 0u);
        EXPECT_TRUE(sameVertices(readList<Vertex>(dump / "net_vertices.bin"), vertexLists[1]));
        EXPECT_EQ(readList<uint32_t>(dump / "net_indices.bin"), indexLists[1]);
        EXPECT_EQ(std::distance(fs::directory_iterator(dump), fs::directory_iterator()), 4);
    }
}

// The extension names the format, in any letter case, and --density the samples of a mesh; the
// console lines stay those of the run. STEP and IGES carry the exact patches (read back by the
// export's own tests); here only their files' kind is checked.
TEST_F(TeapotgenTest, ExportWritesTheSurfaceInTheFormatOfTheExtension)
{
    struct Case {
        const char* name;
        const char* density; // the --density argument, or null for none
        unsigned int faces;  // of a mesh format
        const char* mark;    // in the text of a CAD format, at markAt
        std::size_t markAt;
    };
    // At the default density the list has 61080 / 3 = 20360 triangles, and without the 20 of no
    // area 20340 remain. Density 2 gives 28 * 2 triangles in the patches and 4 in the fan, so 60 -
    // 8 = 52.
    const Case cases[] = {
        // The sampled triangles less those of no area (20 at density 20, 8 at 2, 120 at 60).
        {"Teapot.glb", nullptr, 20340, nullptr, 0},
        {"Teapot.PLY", nullptr, 20340, nullptr, 0},
        {"Teapot.ply", "2", 52, nullptr, 0},
        {"Teapot.obj", "60", 28 * 2 * 59 * 59 + 4 * 2 * 58 - 120, nullptr, 0},
        {"Teapot.stp", nullptr, 0, "ISO-10303-21;", 0},
        {"Teapot.IGES", nullptr, 0, "S0000001", 72}, // the start section's first line
    };
    // The reference for every case: neither the format nor the density may change what the run
    // prints.
    const std::string console = run("").out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = scratch / "out";
        fs::create_directory(folder);
        const fs::path path = folder / c.name;
        // Null leaves the option out altogether, so that the program's own default density
        // applies.
        const std::string density = c.density != nullptr ? std::string(" --density ") + c.density : "";
        const RunResult result = run("--export '" + path.string() + "'" + density);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, console);
        // Exactly one entry: the export leaves no second file and no temporary one beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

        if (c.mark != nullptr) {
            // Comparing the position of the first match checks the place as well as the text: the
            // very start for STEP, and for IGES after the 72 columns that precede a line's section
            // letter and number.
            EXPECT_EQ(readText(path).find(c.mark), c.markAt);
        } else {
            Assimp::Importer importer;
            // The importer owns the scene it returns, so the face count has to be read while the
            // importer still exists.
            const aiScene* scene = importer.ReadFile(path.string(), aiProcess_ValidateDataStructure);
            ASSERT_NE(scene, nullptr) << importer.GetErrorString();
            EXPECT_EQ(scene->mMeshes[0]->mNumFaces, c.faces);
        }
        // The next case creates the folder afresh and counts its entries again.
        fs::remove_all(folder);
    }
}

// A name of no known format is bad input and stops the run before it starts; a file that cannot
// be written is reported with its reason after the run. Either way no file is left, and a
// previous file is kept.
// The solid at a chosen height: an STL standing on z = 0 and as tall as asked, with the console
// lines of the run; 3MF is always the solid.
TEST_F(TeapotgenTest, SolidExportStandsOnTheFloorAtItsHeight)
{
    const std::string console = run("").out;
    const fs::path stl = scratch / "Teapot.stl";
    const RunResult result = run("--export '" + stl.string() + "' --solid --height-mm 50");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, console);
    const std::string bytes = readText(stl.string());
    // A binary STL opens with an 80-byte header and a 4-byte triangle count, so a file longer than
    // 84 bytes holds more than its preamble.
    ASSERT_GT(bytes.size(), 84u);
    // The start values lie far outside the model, so the first corner read replaces both.
    float lowest = 1e9f, highest = -1e9f;
    // A facet takes 50 bytes: 12 for the normal, 12 for each of three corners and 2 at the end.
    // The loop condition skips an incomplete last facet, which keeps the reads inside the text.
    for (std::size_t at = 84; at + 50 <= bytes.size(); at += 50) {
        for (std::size_t corner = 0; corner < 3; ++corner) {
            float z = 0.0f;
            // z is the third float of a corner, so for the first corner it lies 12 + 0 + 8 = 20
            // bytes into the facet. The bytes are copied because such an offset need not be
            // aligned for a float.
            std::memcpy(&z, bytes.data() + at + 12 + 12 * corner + 8, sizeof z);
            lowest = std::min(lowest, z);
            highest = std::max(highest, z);
        }
    }
    // The floor is held more tightly than the top, which may miss the requested 50 mm by up to
    // 0.05 mm.
    EXPECT_NEAR(lowest, 0.0f, 1e-4f);
    EXPECT_NEAR(highest, 50.0f, 0.05f);

    const fs::path package = scratch / "Teapot.3mf";
    EXPECT_EQ(run("--export '" + package.string() + "'").status, 0);
    EXPECT_EQ(readText(package.string()).rfind("PK", 0), 0u); // a zip package
}

// The vessel: two closed shells in one STL, and its capacity on the line after the console lines.
TEST_F(TeapotgenTest, VesselExportPrintsItsCapacity)
{
    const std::string console = run("").out;
    const fs::path stl = scratch / "Teapot.stl";
    const RunResult result = run("--export '" + stl.string() + "' --vessel --height-mm 100 --wall-mm 2 --clearance-mm 0.3");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The run's own lines must come first and unchanged. Fatal, because the substr below would
    // throw if the output were shorter than them.
    ASSERT_EQ(result.out.rfind(console, 0), 0u) << result.out;
    const std::string line = result.out.substr(console.size());
    int millilitres = 0;
    double fillMm = 0.0;
    // Two conversions mean that the wording up to the second number matched and that both values
    // are set. The check is fatal because the range checks below need them.
    ASSERT_EQ(std::sscanf(line.c_str(), "capacity: %d ml, filled to %lf mm\n", &millilitres, &fillMm), 2) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    // The default teapot at 100 mm holds about 0.8 l, filled to its spout's lip, below the rim.
    EXPECT_GT(millilitres, 700);
    EXPECT_LT(millilitres, 900);
    EXPECT_GT(fillMm, 70.0);
    EXPECT_LT(fillMm, 80.0);
    // More than the 84 bytes before the first facet, so the vessel was really written.
    EXPECT_GT(fs::file_size(stl), 84u);
}

// A design that makes no solid (a spout set off the body, which only a file can hold) is named
// in the one line of the reason; no file is written and a previous one is kept.
TEST_F(TeapotgenTest, DesignThatMakesNoSolidWritesNothing)
{
    const fs::path properties = writeProperties("off.properties", "spoutOffset = 3\n");
    const fs::path stl = scratch / "Teapot.stl";
    // A short text plays the earlier export; finding it unchanged afterwards shows that the failed
    // run did not touch the target.
    std::ofstream(stl) << "previous";
    const RunResult result = run("--properties '" + properties.string() + "' --export '" + stl.string() + "' --solid");
    // The properties file itself is accepted, so this is not the 2 of refused input: the failure
    // appears when the solid is made.
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.err.find("Teapot.stl not written: the spout does not reach the body"), std::string::npos)
        << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(readText(stl.string()), "previous");
    // The two entries are the properties file and the earlier export, so no temporary file stays
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch), fs::directory_iterator()), 2);

    // Nor a vessel: exit 3, the part named.
    const RunResult vessel = run("--properties '" + properties.string() + "' --export '" + stl.string() + "' --vessel");
    EXPECT_EQ(vessel.status, 3);
    EXPECT_NE(vessel.err.find("Teapot.stl not written: the spout does not reach the body"), std::string::npos)
        << vessel.err;
    // The capacity line belongs to a finished vessel and must not be printed for one that failed.
    EXPECT_EQ(vessel.out.find("capacity"), std::string::npos);
    EXPECT_EQ(readText(stl.string()), "previous");
}

// A wall too thick for the spout's tube leaves it no channel: exit 3, the spout named with the
// largest wall that works, and no file. That wall does make the vessel.
TEST_F(TeapotgenTest, VesselWithAWallTooThickForTheSpoutNamesTheLargestThatWorks)
{
    const fs::path stl = scratch / "Teapot.stl";
    // At a height of 50 mm the wall may be up to 5 mm, so this value passes the range check and
    // fails on the shape: status 3, not 2.
    const RunResult refused = run("--export '" + stl.string() + "' --vessel --height-mm 50 --wall-mm 5");
    EXPECT_EQ(refused.status, 3);
    const std::string reason = "Teapot.stl not written: the spout's tube is narrower than two walls and a channel: "
                               "the largest wall that works is ";
    const std::size_t at = refused.err.find(reason);
    ASSERT_NE(at, std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(stl));

    // Cuts out the text between the reason and the next " mm". From "... works is 1.5 mm" it would
    // take "1.5". The search starts at the reason, so an earlier unit in the message cannot be
    // picked up.
    const std::string largest = refused.err.substr(at + reason.size(), refused.err.find(" mm", at) - at - reason.size());
    EXPECT_LT(std::stod(largest), 5.0) << refused.err;
    // Passes the printed digits back as they are, so the message must name a value the program
    // accepts; one rounded up past the limit would be refused again.
    const RunResult made = run("--export '" + stl.string() + "' --vessel --height-mm 50 --wall-mm " + largest);
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(fs::exists(stl));
}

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
    // Root may write into a read-only folder, so under root the program is started with an
    // unprivileged user and group. Any other user needs no prefix. The string is declared ahead of
    // the table because a case keeps a pointer into it.
    const std::string lesserUser = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // In the disk-full case the shell caps the file size. Ignoring XFSZ matters: that signal would
    // otherwise end the program, whereas now the write fails with an error it can report. The bad
    // names give 2 because they are refused as input, the other cases 3.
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
        // Opened to everyone, so that the unprivileged user is stopped by the chmod of its own
        // case and not by the folder's initial mode.
        fs::permissions(folder, fs::perms::all);
        // The "true" keeps the command valid when a case has nothing to prepare, and otherwise
        // gives its leading "&&" something to follow.
        ASSERT_EQ(std::system(("cd '" + scratch.string() + "' && true " + c.prepare).c_str()), 0);
        // Takes a snapshot of the folder as sorted "name:content" entries. It is called before the
        // run and again after it, so equal results mean that nothing was added, removed or
        // changed.
        const auto before = [&] {
            std::vector<std::string> entries;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
                entries.push_back(entry.path().filename().string() + ":" +
                                  (entry.is_regular_file() ? readText(entry.path().string()) : "folder"));
            }
            // The order in which a directory is iterated is unspecified, so two snapshots can be
            // compared only once sorted.
            std::sort(entries.begin(), entries.end());
            return entries;
        };
        const std::vector<std::string> entriesBefore = before();

        const RunResult result = run("--export '" + (folder / c.target).string() + "'", c.setup);

        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.expectedError), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // Covers both promises at once: an earlier file keeps its text, and no partial or
        // temporary file remains.
        EXPECT_EQ(before(), entriesBefore);
        // The read-only case has taken away the write permission that an ordinary user needs to
        // delete the folder's content.
        fs::permissions(folder, fs::perms::all);
        fs::remove_all(folder);
    }
}

// Splits text into lines and lines into cells at the commas, without any treatment of quotes. A
// final line break adds no row, and an empty cell at the end of a line is dropped, which the tests
// notice as a wrong cell count.
std::vector<std::vector<std::string>> csvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string field; std::getline(cells, field, ',');) {
            fields.push_back(field);
        }
        rows.push_back(fields);
    }
    return rows;
}

// Digits of a number as printed, without sign, point, exponent and leading zeros.
std::size_t significantDigits(const std::string& number)
{
    // For "-0.00120e5" the mantissa is "-0.00120" and the digits counted are "120", so the result
    // is 3. Without an exponent find_first_of returns npos and the whole text is the mantissa.
    const std::string mantissa = number.substr(0, number.find_first_of("eE"));
    std::string digits;
    for (char c : mantissa) {
        // A zero is skipped only as long as no other digit has been taken, so zeros inside and at
        // the end count. A plain zero therefore has no digits at all.
        if (std::isdigit(static_cast<unsigned char>(c)) && !(digits.empty() && c == '0')) {
            digits += c;
        }
    }
    return digits.size();
}

// One line per surface vertex and one per seam, numbers of at most 9 digits, the same files with
// and without the control net shown, and the console lines of a run without the options.
TEST_F(TeapotgenTest, AnalysisAndSeamsFiles)
{
    const std::string console = run("").out;
    std::string analysisText, seamsText;
    for (const char* net : {"true", "false"}) {
        SCOPED_TRACE(std::string("showControlPoints = ") + net);
        const fs::path file = writeProperties("net.properties", std::string("showControlPoints = ") + net + "\n");
        const fs::path analysis = scratch / "analysis.csv", seams = scratch / "seams.csv";
        const RunResult result = run("--properties '" + file.string() + "' --analysis '" + analysis.string() +
                                     "' --seams '" + seams.string() + "'");
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, console);
        // Empty on the first pass, when there is nothing to compare yet. On the second pass both
        // files must equal those of the first, before the texts are replaced below.
        if (!analysisText.empty()) {
            EXPECT_EQ(readText(analysis), analysisText);
            EXPECT_EQ(readText(seams), seamsText);
        }
        analysisText = readText(analysis);
        seamsText = readText(seams);
    }

    VertexLists vertexLists;
    IndexLists indexLists;
    {
        const ConsoleCapture quiet;
        // The record still holds the defaults here, so these positions can be compared with either
        // pass: the files differ from a default run in the net setting at most.
        generateTeapotMesh(vertexLists, indexLists);
    }
    const auto samples = csvRows(analysisText);
    // One heading row and then one row per surface vertex, the bottom centre included. Row v + 1
    // therefore belongs to vertex v.
    ASSERT_EQ(samples.size(), 1u + 11201u);
    EXPECT_EQ(samples[0], (std::vector<std::string>{"x", "y", "z", "nx", "ny", "nz", "gaussian", "mean"}));
    for (std::size_t v = 0; v < 11201; ++v) {
        const std::vector<std::string>& row = samples[v + 1];
        // Fatal, as the loop below reads exactly eight cells.
        ASSERT_EQ(row.size(), 8u) << v;
        std::array<double, 8> values{};
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_LE(significantDigits(row[k]), 9u) << row[k];
            values[k] = std::stod(row[k]);
            ASSERT_TRUE(std::isfinite(values[k])) << v;
        }
        for (std::size_t axis = 0; axis < 3; ++axis) {
            ASSERT_NEAR(values[axis], vertexLists[0][v].pos[axis], 1e-5) << v;
        }
        // The squared length of the normal. Printing with 9 digits shifts a unit normal's
        // components by a few 1e-10 at most, which stays well within 1e-8.
        EXPECT_NEAR(values[3] * values[3] + values[4] * values[4] + values[5] * values[5], 1.0, 1e-8) << v;
    }

    const auto seams = csvRows(seamsText);
    ASSERT_GT(seams.size(), 1u);
    EXPECT_EQ(seams[0], (std::vector<std::string>{"patch_a", "edge_a", "patch_b", "edge_b", "gap", "angle_deg",
                                                  "mean_jump", "class"}));
    // The four numbers that identify a seam, in column order. Arrays compare element by element
    // from the front, so the sorting check below orders by patch_a first and by edge_b last.
    std::vector<std::array<int, 4>> keys;
    for (std::size_t i = 1; i < seams.size(); ++i) {
        ASSERT_EQ(seams[i].size(), 8u);
        const std::vector<std::string>& row = seams[i];
        keys.push_back({std::stoi(row[0]), std::stoi(row[1]), std::stoi(row[2]), std::stoi(row[3])});
        // The lower patch number comes first, so a seam has one way of being written and is not
        // repeated with its sides swapped.
        EXPECT_LT(keys.back()[0], keys.back()[2]);
        EXPECT_TRUE(row[7] == "G2" || row[7] == "G1" || row[7] == "G0") << row[7]; // no gap in the built-in teapot
        if (keys.back() == std::array<int, 4>{0, 0, 24, 1}) {
            EXPECT_NEAR(std::stod(row[5]), 14.0, 1.0); // the lid's crease on the rim
            EXPECT_EQ(row[7], "G0");
        }
    }
    // Checked on the rows as they were read, so the file itself must be in this order.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // The loop checks the lid's crease only if it meets that row. This makes sure that the row is
    // there.
    EXPECT_NE(std::find(keys.begin(), keys.end(), std::array<int, 4>{0, 0, 24, 1}), keys.end());
}

TEST_F(TeapotgenTest, AnalysisFileThatCannotBeWritten)
{
    // The parent folder does not exist, and the last check requires that the program has not
    // created it.
    const fs::path target = scratch / "missing" / "seams.csv";
    const RunResult result = run("--seams '" + target.string() + "'");
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.err.find(target.string() + " not written"), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_FALSE(fs::exists(scratch / "missing"));
}

// teapotgen takes any finite record, but a surface that is not finite is exported by nothing.
TEST_F(TeapotgenTest, ASurfaceThatIsNotFiniteIsNotExported)
{
    // 2e38 still fits a 32-bit float, whose largest value is about 3.4e38, so the file is
    // accepted. Scaling a height of 1.8 by it would give 3.6e38, which no longer fits and becomes
    // infinite. The refusal therefore comes at the export, with status 3.
    const fs::path design = scratch / "huge.teapot";
    std::ofstream(design) << "heightScale = 2e38\n";
    const fs::path target = scratch / "Teapot.obj";
    const RunResult result = run("--properties '" + design.string() + "' --export '" + target.string() + "'");
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.err.find("has a coordinate that is not a finite number"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
