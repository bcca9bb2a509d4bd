#include "export/ExportFormat.h"
#include "export/TeapotExporter.h"
#include "model/PatchTables.h"
#include "model/TeapotMeshGenerator.h"
#include "model/TeapotProperties.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESModel.hxx>
#include <STEPControl_Reader.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// STEP and IGES files of the exact patches, read back with OpenCASCADE's own readers.
namespace {

namespace fs = std::filesystem;

constexpr double kPoleTolerance = 1e-6;
// The default teapot: the bottom rim (4 sides) and the two open ends of handle and spout (2 sides each).
constexpr int kDefaultFreeEdges = 12;
constexpr int kDefaultShells = 3; // body with lid, handle, spout
// The knob's four patches each collapse one side to the lid's apex.
constexpr int kDefaultDegenerateEdges = 4;

std::vector<Vertex> patchPointsOf(const TeapotProperties& record)
{
    TeapotProperties::instance()->copyFrom(record);
    std::vector<Vertex> patchPoints = generateSilently().patchPoints;
    TeapotProperties::instance()->copyFrom(TeapotProperties{});
    return patchPoints;
}

// What a CAD program would see of a file.
struct ReadBack {
    TopoDS_Shape shape;
    std::string lengthUnit;
};

ReadBack readStep(const std::string& path)
{
    STEPControl_Reader reader;
    EXPECT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
    reader.TransferRoots();
    TColStd_SequenceOfAsciiString lengths, angles, solidAngles;
    reader.FileUnits(lengths, angles, solidAngles);
    return {reader.OneShape(), lengths.IsEmpty() ? "" : lengths.First().ToCString()};
}

ReadBack readIges(const std::string& path)
{
    IGESControl_Reader reader;
    EXPECT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
    reader.TransferRoots();
    const Handle(IGESData_IGESModel) model = reader.IGESModel();
    return {reader.OneShape(), model->GlobalSection().UnitName()->ToCString()};
}

ReadBack exportAndRead(const std::vector<Vertex>& patchPoints, const std::string& extension, const fs::path& folder)
{
    const fs::path path = folder / ("Teapot." + extension);
    const ExportFormat* format = ExportFormat::forPath(path.string());
    TeapotExporter::exportTo(patchPoints, *format, 20, path.string());
    return format->content == ExportContent::Step ? readStep(path.string()) : readIges(path.string());
}

std::vector<TopoDS_Face> facesOf(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Face> faces;
    for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
        faces.push_back(TopoDS::Face(explorer.Current()));
    }
    return faces;
}

int countOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum type)
{
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, type, map);
    return map.Extent();
}

// Edges by the number of faces they bound; degenerate edges apart.
struct EdgeCensus {
    int free = 0;
    int shared = 0;
    int more = 0;
    int degenerate = 0;
};

EdgeCensus censusOf(const TopoDS_Shape& shape)
{
    TopTools_IndexedDataMapOfShapeListOfShape facesByEdge;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesByEdge);
    EdgeCensus census;
    for (int i = 1; i <= facesByEdge.Extent(); ++i) {
        if (BRep_Tool::Degenerated(TopoDS::Edge(facesByEdge.FindKey(i)))) {
            ++census.degenerate;
            continue;
        }
        const int faces = facesByEdge(i).Extent();
        (faces == 1 ? census.free : faces == 2 ? census.shared : census.more)++;
    }
    return census;
}

// The patch whose 16 control points are the face's 4 x 4 poles, row index along u; -1 if none.
int patchOfFace(const TopoDS_Face& face, const std::vector<Vertex>& patchPoints)
{
    const Handle(Geom_BSplineSurface) surface = Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(face));
    if (surface.IsNull() || surface->NbUPoles() != 4 || surface->NbVPoles() != 4 || surface->UDegree() != 3 ||
        surface->VDegree() != 3 || surface->IsURational() || surface->IsVRational()) {
        return -1;
    }
    for (uint32_t p = 0; p < kPatchCount; ++p) {
        bool same = true;
        for (int k = 0; k < 16 && same; ++k) {
            const std::array<float, 3>& point = patchPoints[kPointsPerPatch * p + k].pos;
            same = surface->Pole(k / 4 + 1, k % 4 + 1).Distance(gp_Pnt(point[0], point[1], point[2])) <= kPoleTolerance;
        }
        if (same) {
            return static_cast<int>(p);
        }
    }
    return -1;
}

// Every patch is one face, on a surface whose poles are its control points.
void expectOneFacePerPatch(const TopoDS_Shape& shape, const std::vector<Vertex>& patchPoints)
{
    const std::vector<TopoDS_Face> faces = facesOf(shape);
    EXPECT_EQ(faces.size(), kPatchCount);
    std::set<int> patches;
    for (const TopoDS_Face& face : faces) {
        const int patch = patchOfFace(face, patchPoints);
        EXPECT_GE(patch, 0) << "a face on no patch's control points";
        patches.insert(patch);
    }
    EXPECT_EQ(patches.size(), kPatchCount);
}

// The sides of a patch as their control point numbers, read in a fixed direction.
std::vector<std::vector<uint32_t>> sidesOf(uint32_t patch)
{
    const auto at = [patch](int k) { return patchIndices[kPointsPerPatch * patch + k]; };
    std::vector<std::vector<uint32_t>> sides;
    for (const std::array<int, 4>& locals : {std::array<int, 4>{0, 1, 2, 3}, std::array<int, 4>{12, 13, 14, 15},
                                             std::array<int, 4>{0, 4, 8, 12}, std::array<int, 4>{3, 7, 11, 15}}) {
        std::vector<uint32_t> side{at(locals[0]), at(locals[1]), at(locals[2]), at(locals[3])};
        if (side.back() < side.front()) {
            std::reverse(side.begin(), side.end());
        }
        sides.push_back(side);
    }
    return sides;
}

// Every side that two patches share by its control points is one edge of both their faces.
void expectSharedSidesAreOneEdge(const TopoDS_Shape& shape, const std::vector<Vertex>& patchPoints)
{
    std::map<int, TopTools_IndexedMapOfShape> edgesByPatch;
    for (const TopoDS_Face& face : facesOf(shape)) {
        TopExp::MapShapes(face, TopAbs_EDGE, edgesByPatch[patchOfFace(face, patchPoints)]);
    }
    int sharedSides = 0;
    for (uint32_t p = 0; p < kPatchCount; ++p) {
        for (uint32_t q = p + 1; q < kPatchCount; ++q) {
            for (const std::vector<uint32_t>& side : sidesOf(p)) {
                const std::vector<std::vector<uint32_t>> others = sidesOf(q);
                if (std::find(others.begin(), others.end(), side) == others.end()) {
                    continue;
                }
                ++sharedSides;
                bool oneEdge = false;
                const TopTools_IndexedMapOfShape& mine = edgesByPatch[static_cast<int>(p)];
                for (int i = 1; i <= mine.Extent() && !oneEdge; ++i) {
                    oneEdge = !BRep_Tool::Degenerated(TopoDS::Edge(mine(i))) &&
                              edgesByPatch[static_cast<int>(q)].Contains(mine(i));
                }
                EXPECT_TRUE(oneEdge) << "patches " << p << " and " << q;
            }
        }
    }
    // Body 20, lid 12, handle 6, spout 6.
    EXPECT_EQ(sharedSides, 44);
}

struct CadCase {
    const char* extension;
    const char* lengthUnit; // as the reader names the file's unit
};

void PrintTo(const CadCase& c, std::ostream* os)
{
    *os << c.extension;
}

class CadExport : public ::testing::TestWithParam<CadCase> {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kw-cad-export-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }

    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

// The default teapot in a CAD program: 28 valid faces on the exact patches, in three shells
// whose only free edges are the bottom rim and the open ends of handle and spout; the knob's
// collapsed sides are degenerate edges of valid faces; lengths in millimetres.
TEST_P(CadExport, DefaultTeapotReadsBackAsItsPatches)
{
    const std::vector<Vertex> patchPoints = patchPointsOf(TeapotProperties{});
    const ReadBack readBack = exportAndRead(patchPoints, GetParam().extension, folder);
    ASSERT_FALSE(readBack.shape.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(readBack.shape).IsValid());
    expectOneFacePerPatch(readBack.shape, patchPoints);
    expectSharedSidesAreOneEdge(readBack.shape, patchPoints);
    EXPECT_EQ(countOf(readBack.shape, TopAbs_SHELL), kDefaultShells);
    const EdgeCensus census = censusOf(readBack.shape);
    EXPECT_EQ(census.free, kDefaultFreeEdges);
    EXPECT_EQ(census.more, 0);
    EXPECT_EQ(census.degenerate, kDefaultDegenerateEdges);
    EXPECT_EQ(readBack.lengthUnit, GetParam().lengthUnit);
}

// Records far from the default (parts folded onto themselves, a flattened lid, the original
// teapot): still one valid face per patch, and every side two patches share is one edge.
TEST_P(CadExport, ExtremeRecordsKeepEverySharedSideOneEdge)
{
    TeapotProperties original;
    original.showOriginal.store(true);
    TeapotProperties folded;
    const float foldedLid[] = {0.0f, 2.6f, 0.0f, 2.6f, 0.0f, 2.6f, 2.6f};
    const float foldedSpout[] = {0.05f, 1.6f, 0.05f, 1.6f, 0.05f, 1.6f, 0.05f};
    for (std::size_t row = 0; row < kPartRowCount; ++row) {
        folded.lidDeltas[row].store(foldedLid[row]);
        folded.spoutDeltas[row].store(foldedSpout[row]);
    }
    folded.heightScale.store(0.3f);
    for (const TeapotProperties* record : {&original, &folded}) {
        const std::vector<Vertex> patchPoints = patchPointsOf(*record);
        const ReadBack readBack = exportAndRead(patchPoints, GetParam().extension, folder);
        ASSERT_FALSE(readBack.shape.IsNull());
        EXPECT_TRUE(BRepCheck_Analyzer(readBack.shape).IsValid());
        expectOneFacePerPatch(readBack.shape, patchPoints);
        expectSharedSidesAreOneEdge(readBack.shape, patchPoints);
    }
}

INSTANTIATE_TEST_SUITE_P(StepAndIges, CadExport,
                         ::testing::Values(CadCase {"step", "millimetre"}, CadCase {"igs", "MM"}),
                         [](const ::testing::TestParamInfo<CadCase>& info) { return std::string(info.param.extension); });

} // namespace
