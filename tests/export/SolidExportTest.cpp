/*
 * Joins the teapot's patches into one closed solid, writes it as STEP, STL and 3MF, and reads the
 * files back to measure them. For each design a single solid goes into both STEP and STL, and the
 * volume read from the STEP file is the yardstick for the STL and for admesh's report. The other
 * tests cover facet normals, cancelling part-way, the edges of the 3MF mesh and a design that
 * cannot become a solid. Each test works in a temporary folder of its own, so counting what is
 * left in it shows stray files.
 */
#include "export/ExportCancelled.h"
#include "export/ExportFormat.h"
#include "export/FileReplacer.h"
#include "export/PatchShapeBuilder.h"
#include "export/SolidExporter.h"
#include "export/TeapotExporter.h"
#include "model/TeapotMeshGenerator.h"
#include "model/TeapotProperties.h"
#include "tests/export/DesignTable.h"
#include "tests/support/Admesh.h"
#include "tests/support/TextFile.h"

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Message_ProgressIndicator.hxx>
#include <STEPControl_Reader.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <Model/COM/NMR_DLLInterfaces.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The teapot as one closed solid at a real size, for a table of designs, read back by the readers
// of the people who print and machine it: OpenCASCADE's STEP reader and admesh on the STL.
namespace {

namespace fs = std::filesystem;

// Flat triangles only approximate the curved faces, so the two volumes differ a little: for 1000
// in the STEP file, the STL may hold 995 to 1005.
constexpr double kVolumeTolerance = 0.005; // STEP against STL, relative
constexpr double kHeightTolerance = 0.001; // relative
constexpr double kFloorTolerance = 1e-4;   // mm: float rounding of the lowest points
constexpr double kOutlineTolerance = 0.003; // width and depth against the design's, relative

// What a binary STL holds: its triangles' corners, and the volume they enclose by the divergence
// theorem.
struct StlFile {
    std::vector<std::array<std::array<float, 3>, 3>> triangles;
    std::vector<std::array<float, 3>> normals;

    // Relies on the binary layout: 80 bytes of header, a 4-byte count, then 50 bytes for each
    // facet. Two facets make a file of 184 bytes.
    static StlFile read(const fs::path& path)
    {
        const std::string bytes = readText(path);
        StlFile stl;
        uint32_t count = 0;
        std::memcpy(&count, bytes.data() + 80, sizeof count);
        EXPECT_EQ(bytes.size(), 84u + 50u * count);
        // The second condition stops at the last facet that lies wholly in the file, so a count
        // that is too large fails the size check above without reading past the end.
        for (uint32_t t = 0; t < count && 84u + 50u * (t + 1) <= bytes.size(); ++t) {
            std::array<float, 12> numbers {};
            // Copied rather than cast, because facets do not all start at a multiple of four: the
            // second begins at byte 134. The 12 floats fill 48 bytes, and the stride of 50 skips
            // the two that follow.
            std::memcpy(numbers.data(), bytes.data() + 84 + 50 * t, sizeof numbers);
            stl.normals.push_back({numbers[0], numbers[1], numbers[2]});
            stl.triangles.push_back({{{numbers[3], numbers[4], numbers[5]},
                                      {numbers[6], numbers[7], numbers[8]},
                                      {numbers[9], numbers[10], numbers[11]}}});
        }
        return stl;
    }

    // Sums the signed volume of the tetrahedron between the origin and each triangle, a · (b × c)
    // / 6. Triangles facing the origin count negative, so what lies outside the solid cancels. For
    // the corners (1,0,0), (0,1,0), (0,0,1) the sum is 1 and the volume 1/6. The result is
    // positive only if the corners run counterclockwise seen from outside, so a solid turned
    // inside out fails against the STEP volume.
    double volume() const
    {
        double sum = 0.0;
        for (const auto& [a, b, c] : triangles) {
            sum += a[0] * (double(b[1]) * c[2] - double(b[2]) * c[1]) - a[1] * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
                   a[2] * (double(b[0]) * c[1] - double(b[1]) * c[0]);
        }
        return sum / 6.0;
    }

    double lowest() const { return extreme(2, [](float a, float b) { return a < b; }); }
    double highest() const { return extreme(2, [](float a, float b) { return a > b; }); }

private:
    // Needs at least one triangle, since the search starts from the first corner; the design test
    // asserts that before it asks for the lowest and highest points.
    double extreme(int axis, const std::function<bool(float, float)>& before) const
    {
        float found = triangles.front()[0][axis];
        for (const auto& triangle : triangles) {
            for (const auto& corner : triangle) {
                if (before(corner[axis], found)) {
                    found = corner[axis];
                }
            }
        }
        return found;
    }
};

// The figures the tests need from a STEP file, taken from the shape OpenCASCADE rebuilds from it
// and not from the one that was written.
struct StepFile {
    int solids = 0;
    bool valid = false;
    double volume = 0.0;
    Bnd_Box box;
    std::string lengthUnit;

    static StepFile read(const fs::path& path)
    {
        STEPControl_Reader reader;
        EXPECT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
        // The order matters: the roots can be transferred only once the file is loaded, and
        // OneShape() gathers what the transfer produced.
        reader.TransferRoots();
        TColStd_SequenceOfAsciiString lengths, angles, solidAngles;
        reader.FileUnits(lengths, angles, solidAngles);
        const TopoDS_Shape shape = reader.OneShape();
        StepFile step;
        step.lengthUnit = lengths.IsEmpty() ? "" : lengths.First().ToCString();
        // The explorer descends into compounds, so solids are counted even when the reader wraps
        // several in one shape.
        for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More(); solid.Next()) {
            ++step.solids;
        }
        step.valid = BRepCheck_Analyzer(shape).IsValid();
        GProp_GProps volume;
        BRepGProp::VolumeProperties(shape, volume);
        // With no density given, the mass is the volume. It carries a sign, and a solid whose
        // faces point inwards comes out negative, which is why the test also asks for more than
        // zero.
        step.volume = volume.Mass();
        // The two false flags leave out any triangulation and the shape's tolerances. The box then
        // fits the exact geometry closely enough for the narrow height and outline limits.
        BRepBndLib::AddOptimal(shape, step.box, Standard_False, Standard_False);
        return step;
    }
};

// The design's surface, scaled to the height: the outline the solid must have.
Bnd_Box outlineOf(const std::vector<Vertex>& patchPoints, double heightMm)
{
    Bnd_Box surface;
    BRepBndLib::AddOptimal(PatchShapeBuilder::build(patchPoints), surface, Standard_False, Standard_False);
    // One factor for all axes, so the proportions stay. A surface 2 high and 3 wide, asked for at
    // 100 mm, gets the factor 50 and an outline 150 wide.
    const double scale = heightMm / (surface.CornerMax().Z() - surface.CornerMin().Z());
    Bnd_Box outline;
    outline.Update(surface.CornerMin().X() * scale, surface.CornerMin().Y() * scale, 0.0,
                   surface.CornerMax().X() * scale, surface.CornerMax().Y() * scale, heightMm);
    return outline;
}

// The table, and the default teapot at the ends of the height's range.
std::vector<Design> designs()
{
    std::vector<Design> table = designTable();
    // The empty function changes nothing in the record, so these two entries differ from the
    // default teapot in height alone.
    table.push_back({"SmallestHeight", [](TeapotProperties&) {}, SolidExporter::kMinHeightMm});
    table.push_back({"LargestHeight", [](TeapotProperties&) {}, SolidExporter::kMaxHeightMm});
    return table;
}

// Owns a fresh folder for one test. The destructor removes it with its contents, also when a
// failed assertion leaves the test early.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp writes the chosen name over the X's, so it needs a string of its own that can be
        // changed.
        std::string pattern = (fs::temp_directory_path() / "kw-solid-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? pattern : "";
    }
    ~TemporaryFolder() { fs::remove_all(path); }
    fs::path path;
};

void writeContents(const fs::path& path, const std::string& contents)
{
    // The length is passed along because a binary STL contains zero bytes, which would cut short a
    // plain C string.
    FileReplacer::replaceContents(path.string(), contents.data(), contents.size());
}

class SolidDesign : public ::testing::TestWithParam<Design> {};

// One solid per design, written as STEP and as STL, and what the readers find in them: the
// design's outline at the height, nothing added.
TEST_P(SolidDesign, IsOneValidClosedSolidWithTheDesignsOutline)
{
    const Design& design = GetParam();
    const double height = design.heightMm;
    TemporaryFolder folder;
    const std::vector<Vertex> patchPoints = patchPointsOf(design);
    // Built once for both files, so a difference between their volumes comes from writing or
    // triangulating, not from a second construction.
    const TopoDS_Shape solid = SolidExporter::printableSolid(patchPoints, height);
    const fs::path stepPath = folder.path / "Teapot.step";
    const fs::path stlPath = folder.path / "Teapot.stl";
    writeContents(stepPath, SolidExporter::contentsOf(solid, *ExportFormat::forPath("x.step"), height));
    writeContents(stlPath, SolidExporter::contentsOf(solid, *ExportFormat::forPath("x.stl"), height));

    const std::string stepText = readText(stepPath);
    // Counts the solid in the text itself, while step.solids below counts what the reader makes of
    // it.
    EXPECT_EQ(occurrences(stepText, "MANIFOLD_SOLID_BREP("), 1u);
    const StepFile step = StepFile::read(stepPath);
    EXPECT_EQ(step.solids, 1);
    EXPECT_TRUE(step.valid);
    EXPECT_GT(step.volume, 0.0);
    EXPECT_EQ(step.lengthUnit, "millimetre");
    EXPECT_NEAR(step.box.CornerMax().Z() - step.box.CornerMin().Z(), height, height * kHeightTolerance);
    EXPECT_NEAR(step.box.CornerMin().Z(), 0.0, height * kFloorTolerance);
    const Bnd_Box outline = outlineOf(patchPoints, height);
    // OpenCASCADE numbers coordinates from 1, so these are X and Y; Z was compared with the height
    // above. Only the extents are compared, not where the outline lies.
    for (int axis = 1; axis <= 2; ++axis) {
        const double designed = outline.CornerMax().Coord(axis) - outline.CornerMin().Coord(axis);
        EXPECT_NEAR(step.box.CornerMax().Coord(axis) - step.box.CornerMin().Coord(axis), designed,
                    designed * kOutlineTolerance)
            << "axis " << axis;
    }

    const StlFile stl = StlFile::read(stlPath);
    ASSERT_FALSE(stl.triangles.empty());
    EXPECT_NEAR(stl.volume(), step.volume, step.volume * kVolumeTolerance);
    EXPECT_NEAR(stl.lowest(), 0.0, height * kFloorTolerance);
    EXPECT_NEAR(stl.highest(), height, height * kHeightTolerance);

    const std::string report = Admesh::reportOn(stlPath.string());
    // One part with zero in every other count means admesh found a single closed shell and had
    // nothing to mend.
    EXPECT_EQ(Admesh::figure(report, "Number of parts"), 1.0);
    EXPECT_EQ(Admesh::figure(report, "Total disconnected facets"), 0.0);
    EXPECT_EQ(Admesh::figure(report, "Degenerate facets"), 0.0);
    EXPECT_EQ(Admesh::figure(report, "Backwards edges"), 0.0);
    EXPECT_EQ(Admesh::figure(report, "Edges fixed"), 0.0);
    EXPECT_NEAR(Admesh::figure(report, "Volume"), step.volume, step.volume * kVolumeTolerance);
}

// The design's name becomes part of the test's name, so names in the table must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Designs, SolidDesign, ::testing::ValuesIn(designs()),
                         [](const ::testing::TestParamInfo<Design>& info) { return info.param.name; });

// The facets' normals are their own (the right-hand normal of their corners) and every facet has
// an area: in the solid's STL and in the STL of the sampled surface.
TEST(SolidExport, StlFacetNormalsAreTheFacetsOwnAndEveryFacetHasAnArea)
{
    TemporaryFolder folder;
    const std::vector<Vertex> patchPoints = generateSilently().patchPoints;
    const fs::path solidPath = folder.path / "Solid.stl";
    const fs::path sampledPath = folder.path / "Sampled.stl";
    const ExportFormat& stl = *ExportFormat::forPath("x.stl");
    SolidExporter::exportTo(patchPoints, stl, SolidExporter::kDefaultHeightMm, solidPath.string());
    TeapotExporter::exportTo(patchPoints, stl, 20, sampledPath.string());
    for (const fs::path& path : {solidPath, sampledPath}) {
        SCOPED_TRACE(path.filename().string());
        const StlFile file = StlFile::read(path);
        for (std::size_t t = 0; t < file.triangles.size(); ++t) {
            const auto& [a, b, c] = file.triangles[t];
            const std::array<double, 3> ab {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
            const std::array<double, 3> ac {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
            // The cross product of two edges points along the right-hand normal, and its length is
            // twice the area. For (0,0,0), (1,0,0), (0,1,0) it is (0,0,1): length 1, area 0.5.
            // Corners that coincide or lie in a line give length 0.
            const std::array<double, 3> n {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                                           ab[0] * ac[1] - ab[1] * ac[0]};
            const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            ASSERT_GT(length, 0.0) << "triangle " << t;
            const auto& normal = file.normals[t];
            // Divided by the computed normal's length only, so the stored normal is expected to
            // have length 1. The limit allows about 0.8 degrees; a stored zero normal gives 0 and
            // a flipped one gives -1, and both fail.
            const double cosine = (n[0] * normal[0] + n[1] * normal[1] + n[2] * normal[2]) / length;
            ASSERT_GT(cosine, 0.9999) << "triangle " << t;
        }
    }
}

// Cancel from the progress indicator: the export stops, and neither a file nor a temporary one is left.
class BreakingIndicator : public Message_ProgressIndicator {
public:
    explicit BreakingIndicator(double breakAt)
        : breakAt(breakAt)
    {
    }
    // OpenCASCADE asks this while it works. The position runs from 0 to 1, so a breakAt of 0.0
    // cancels at the first question and 0.4 once two fifths of the progress is reached.
    Standard_Boolean UserBreak() override { return GetPosition() >= breakAt; }
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {}

private:
    double breakAt;
};

// Broken off at the start, in the union and in the triangulation; the vessel on its way too.
TEST(SolidExport, CancelLeavesNoFile)
{
    TemporaryFolder folder;
    const std::vector<Vertex> patchPoints = generateSilently().patchPoints;
    // The fractions pick the stage that is interrupted. If the exporter shares out its progress
    // differently, the same numbers cancel in another stage and need choosing again.
    const std::pair<double, const char*> cases[] = {{0.0, "Teapot.step"}, {0.4, "Teapot.stl"}, {0.8, "Teapot.3mf"}};
    for (const auto& [breakAt, name] : cases) {
        SCOPED_TRACE(std::string(name) + " at " + std::to_string(breakAt));
        const fs::path path = folder.path / name;
        // A new indicator for each case, because the position reached belongs to the indicator and
        // would carry over into the next export.
        Handle(BreakingIndicator) indicator = new BreakingIndicator(breakAt);
        EXPECT_THROW(SolidExporter::exportTo(patchPoints, *ExportFormat::forPath(name), 100.0, path.string(),
                                             indicator->Start()),
                     ExportCancelled);
        // Looks at the whole folder and not just the target, so a temporary file left beside it is
        // noticed too.
        EXPECT_TRUE(fs::is_empty(folder.path));
    }
    // The vessel, broken off while the parts are closed and while the cavity is taken out.
    SolidOptions vessel;
    // Only the kind is set; the height and the vessel's measures keep the defaults of
    // SolidOptions.
    vessel.kind = SolidOptions::Kind::Vessel;
    for (const double breakAt : {0.05, 0.4}) {
        SCOPED_TRACE("vessel at " + std::to_string(breakAt));
        Handle(BreakingIndicator) indicator = new BreakingIndicator(breakAt);
        EXPECT_THROW(SolidExporter::exportTo(patchPoints, *ExportFormat::forPath("x.3mf"), vessel,
                                             (folder.path / "Teapot.3mf").string(), indicator->Start()),
                     ExportCancelled);
        EXPECT_TRUE(fs::is_empty(folder.path));
    }
}

// The 3MF library reads back one object on the plate, in millimetres, whose triangles close up:
// every edge is run once in each direction.
TEST(SolidExport, ThreeMfIsOneClosedObjectInMillimetres)
{
    TemporaryFolder folder;
    const fs::path path = folder.path / "Teapot.3mf";
    SolidExporter::exportTo(generateSilently().patchPoints, *ExportFormat::forPath("x.3mf"), 100.0, path.string());

    // The library hands out plain handles that are not released by themselves, so each one
    // obtained here is given back further down.
    NMR::PLib3MFModel* model = nullptr;
    ASSERT_EQ(NMR::lib3mf_createmodel(&model), LIB3MF_OK);
    NMR::PLib3MFModelReader* reader = nullptr;
    ASSERT_EQ(NMR::lib3mf_model_queryreader(model, MODELREADERCLASS_3MF, &reader), LIB3MF_OK);
    ASSERT_EQ(NMR::lib3mf_reader_readfromfileutf8(reader, path.c_str()), LIB3MF_OK);
    DWORD unit = 0;
    EXPECT_EQ(NMR::lib3mf_model_getunit(model, &unit), LIB3MF_OK);
    EXPECT_EQ(unit, static_cast<DWORD>(NMR::MODELUNIT_MILLIMETER));

    NMR::PLib3MFModelBuildItemIterator* items = nullptr;
    ASSERT_EQ(NMR::lib3mf_model_getbuilditems(model, &items), LIB3MF_OK);
    int itemCount = 0;
    // The iterator starts before the first item, so each step comes before the count, and more
    // turns false once the items run out.
    for (BOOL more = false; NMR::lib3mf_builditemiterator_movenext(items, &more) == LIB3MF_OK && more;) {
        ++itemCount;
    }
    EXPECT_EQ(itemCount, 1);

    NMR::PLib3MFModelResourceIterator* meshes = nullptr;
    ASSERT_EQ(NMR::lib3mf_model_getmeshobjects(model, &meshes), LIB3MF_OK);
    std::vector<NMR::MODELMESHVERTEX> vertices;
    std::vector<NMR::MODELMESHTRIANGLE> triangles;
    int meshCount = 0;
    for (BOOL more = false; NMR::lib3mf_resourceiterator_movenext(meshes, &more) == LIB3MF_OK && more;) {
        ++meshCount;
        NMR::PLib3MFModelResource* mesh = nullptr;
        ASSERT_EQ(NMR::lib3mf_resourceiterator_getcurrent(meshes, &mesh), LIB3MF_OK);
        DWORD vertexCount = 0, triangleCount = 0;
        NMR::lib3mf_meshobject_getvertexcount(mesh, &vertexCount);
        NMR::lib3mf_meshobject_gettrianglecount(mesh, &triangleCount);
        // Sized from the counts just read, as the library fills these arrays in place. A second
        // mesh would overwrite the first, but the count of one checked below rules that out.
        vertices.resize(vertexCount);
        triangles.resize(triangleCount);
        NMR::lib3mf_meshobject_getvertices(mesh, vertices.data(), vertexCount, nullptr);
        NMR::lib3mf_meshobject_gettriangleindices(mesh, triangles.data(), triangleCount, nullptr);
        NMR::lib3mf_release(mesh);
    }
    EXPECT_EQ(meshCount, 1);
    NMR::lib3mf_release(meshes);
    NMR::lib3mf_release(items);
    NMR::lib3mf_release(reader);
    NMR::lib3mf_release(model);

    // Without triangles the edge check below would have nothing to look at and would pass.
    ASSERT_FALSE(triangles.empty());
    std::map<std::pair<DWORD, DWORD>, int> runs;
    float lowest = std::numeric_limits<float>::max(), highest = std::numeric_limits<float>::lowest();
    for (const NMR::MODELMESHTRIANGLE& triangle : triangles) {
        for (int corner = 0; corner < 3; ++corner) {
            // Counts each edge with its direction. The remainder leads the last corner back to the
            // first, so the triangle 0, 1, 2 gives 0-1, 1-2 and 2-0.
            ++runs[{triangle.m_nIndices[corner], triangle.m_nIndices[(corner + 1) % 3]}];
            const float z = vertices[triangle.m_nIndices[corner]].m_fPosition[2];
            lowest = std::min(lowest, z);
            highest = std::max(highest, z);
        }
    }
    // A neighbour across the edge 0-1 must run it as 1-0. A count of two means triangles that
    // overlap or are turned against each other, and a missing reverse means a hole. This works
    // only if neighbours share vertex indices; corners stored twice at one place would count as
    // open edges.
    for (const auto& [edge, count] : runs) {
        ASSERT_EQ(count, 1) << edge.first << "-" << edge.second;
        ASSERT_EQ(runs.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
    }
    EXPECT_NEAR(lowest, 0.0, 100.0 * kFloorTolerance);
    EXPECT_NEAR(highest, 100.0, 100.0 * kHeightTolerance);
}

// A spout set off the body (a record only a file can hold) makes no solid: the message names the
// spout, and an existing file stays as it was.
TEST(SolidExport, SpoutOffTheBodyIsNamedAndNothingIsWritten)
{
    TemporaryFolder folder;
    const fs::path path = folder.path / "Teapot.stl";
    writeContents(path, "before");
    const std::vector<Vertex> patchPoints = patchPointsOf({"SpoutOff", [](TeapotProperties& r) { r.spoutOffset = 3.0f; }, 100.0});
    try {
        SolidExporter::exportTo(patchPoints, *ExportFormat::forPath("x.stl"), 100.0, path.string());
        ADD_FAILURE() << "a solid was made";
    } catch (const ExportCancelled&) {
        // Cancelling has a handler of its own ahead of the general one, so that it is not taken
        // for the refusal whose message is checked below.
        ADD_FAILURE() << "reported as cancelled";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("the spout does not reach the body"), std::string::npos) << error.what();
    }
    EXPECT_EQ(readText(path), "before");
    // The one entry is the existing Teapot.stl; a temporary file left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
}

} // namespace
