#include "export/ExportFormat.h"
#include "export/FileReplacer.h"
#include "export/PatchShapeBuilder.h"
#include "export/SolidExporter.h"
#include "export/VesselBuilder.h"
#include "model/PatchTables.h"
#include "tests/export/DesignTable.h"
#include "tests/support/Admesh.h"
#include "tests/support/TextFile.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepIntCurveSurface_Inter.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Surface.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Lin.hxx>
#include <gtest/gtest.h>

#include <optional>

#include <Model/COM/NMR_DLLInterfaces.h>

#include <stdio.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// The vessel of each design of the table, at 100 mm with 2 mm walls, written as STEP, STL and 3MF and read back by OpenCASCADE's STEP reader
// and point classifier, admesh and the 3MF library.
namespace {

namespace fs = std::filesystem;

constexpr double kHeightMm = 100.0;
constexpr double kWallMm = 2.0;
constexpr double kHeightTolerance = 0.001;   // relative
constexpr double kOutlineTolerance = 0.003;  // relative
constexpr double kCapacityTolerance = 0.01;  // relative
constexpr double kSharedVolumeMm3 = 1e-3;    // what the lid and pot may share: rounding only
constexpr double kInMaterial = 0.85;         // walls inside the outer surface: still in the wall
constexpr double kInAir = 1.15;              // ... and past it
// Heights on the body's sides, as shares of the way from the floor to the gallery, and the
// directions around the axis, away from the spout (+x) and the handle (-x).
constexpr double kSideHeights[] = {0.25, 0.5, 0.75};
constexpr double kSideAngles[] = {M_PI / 2.0, -M_PI / 2.0, M_PI / 3.0, -2.0 * M_PI / 3.0};
// Along the spout's and handle's tubes, in their first patch's parameter: away from the joins.
constexpr double kSpoutStations[] = {0.5, 0.7, 0.9};
constexpr double kHandleStations[] = {0.5, 0.8};

double volumeOf(const TopoDS_Shape& shape)
{
    GProp_GProps volume;
    BRepGProp::VolumeProperties(shape, volume);
    return volume.Mass();
}

Bnd_Box boxOf(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    return box;
}

double below(const TopoDS_Shape& solid, double z)
{
    const TopoDS_Shape slab = BRepPrimAPI_MakeBox(gp_Pnt(-1e4, -1e4, -1.0), gp_Pnt(1e4, 1e4, z)).Shape();
    return volumeOf(BRepAlgoAPI_Common(solid, slab).Shape());
}

// The STEP file's products by name, through OpenCASCADE's document reader.
std::map<std::string, TopoDS_Shape> productsOf(const fs::path& path)
{
    const Handle(XCAFApp_Application) application = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) document;
    application->NewDocument("MDTV-XCAF", document);
    STEPCAFControl_Reader reader;
    reader.SetNameMode(Standard_True);
    EXPECT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
    EXPECT_TRUE(reader.Transfer(document));
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    TDF_LabelSequence labels;
    shapes->GetShapes(labels);
    std::map<std::string, TopoDS_Shape> products;
    for (const TDF_Label& label : labels) {
        Handle(TDataStd_Name) name;
        if (!shapes->IsAssembly(label) && label.FindAttribute(TDataStd_Name::GetID(), name)) {
            products[TCollection_AsciiString(name->Get()).ToCString()] = shapes->GetShape(label);
        }
    }
    application->Close(document);
    return products;
}

TopoDS_Solid onlySolidOf(const TopoDS_Shape& shape)
{
    TopExp_Explorer solid(shape, TopAbs_SOLID);
    EXPECT_TRUE(solid.More());
    return solid.More() ? TopoDS::Solid(solid.Current()) : TopoDS_Solid();
}

TopoDS_Shape readStep(const fs::path& path)
{
    STEPControl_Reader reader;
    EXPECT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
    reader.TransferRoots();
    return reader.OneShape();
}

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "kw-vessel-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? pattern : "";
    }
    ~TemporaryFolder() { fs::remove_all(path); }
    fs::path path;
};

// The design's frame: model units to the printer's millimetres.
struct Frame {
    double scale = 1.0;
    double bottom = 0.0;
    Bnd_Box outline;

    gp_Pnt operator()(const gp_Pnt& model) const
    {
        return gp_Pnt(model.X() * scale, model.Y() * scale, (model.Z() - bottom) * scale);
    }
};

Frame frameOf(const std::vector<Vertex>& patchPoints)
{
    Frame frame;
    const Bnd_Box surface = boxOf(PatchShapeBuilder::build(patchPoints));
    frame.bottom = surface.CornerMin().Z();
    frame.scale = kHeightMm / (surface.CornerMax().Z() - frame.bottom);
    frame.outline.Add(frame(surface.CornerMin()));
    frame.outline.Add(frame(surface.CornerMax()));
    return frame;
}

// Points midway across a tube's first patch, at `stations` along it: on its centre line.
std::vector<gp_Pnt> centreLine(const std::vector<Vertex>& patchPoints, uint32_t patch, const double* stations,
                               std::size_t count, const Frame& frame)
{
    TopExp_Explorer face(PatchShapeBuilder::build(patchPoints, {patch}), TopAbs_FACE);
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(face.Current()));
    std::vector<gp_Pnt> points;
    for (std::size_t k = 0; k < count; ++k) {
        const gp_Pnt a = surface->Value(stations[k], 0.0);
        const gp_Pnt b = surface->Value(stations[k], 1.0);
        points.push_back(frame(gp_Pnt((a.XYZ() + b.XYZ()) / 2.0)));
    }
    return points;
}

TopAbs_State where(const TopoDS_Shape& solid, const gp_Pnt& point)
{
    BRepClass3d_SolidClassifier classifier(solid, point, 1e-6);
    return classifier.State();
}

class VesselFiles : public ::testing::TestWithParam<Design> {
protected:
    void SetUp() override
    {
        patchPoints = patchPointsOf(GetParam());
        frame = frameOf(patchPoints);
        SolidOptions options;
        options.kind = SolidOptions::Kind::Vessel;
        options.heightMm = kHeightMm;
        options.wallMm = kWallMm;
        const Vessel vessel = VesselBuilder::build(patchPoints, options);
        capacityMl = vessel.capacityMl;
        fillHeightMm = vessel.fillHeightMm;
        for (const char* extension : {"step", "stl", "3mf"}) {
            const std::string contents =
                SolidExporter::contentsOf(vessel, *ExportFormat::forPath(std::string("x.") + extension), kHeightMm);
            FileReplacer::replaceContents(file(extension).string(), contents.data(), contents.size());
        }
        const std::string filled = SolidExporter::contentsOf(SolidExporter::printableSolid(patchPoints, kHeightMm),
                                                             *ExportFormat::forPath("x.step"), kHeightMm);
        FileReplacer::replaceContents(file("filled.step").string(), filled.data(), filled.size());
    }

    fs::path file(const std::string& extension) const { return folder.path / ("Teapot." + extension); }

    TemporaryFolder folder;
    std::vector<Vertex> patchPoints;
    Frame frame;
    double capacityMl = 0.0;
    double fillHeightMm = 0.0;
};

// One vessel per design, and every file of it read back (it takes the longest to make).
TEST_P(VesselFiles, AreAPotAndALidAsTheDesignHasThem)
{
    const std::map<std::string, TopoDS_Shape> products = productsOf(file("step"));
    ASSERT_EQ(products.size(), 2u);
    ASSERT_EQ(products.count("pot"), 1u);
    ASSERT_EQ(products.count("lid"), 1u);
    const TopoDS_Solid pot = onlySolidOf(products.at("pot"));
    const TopoDS_Solid lid = onlySolidOf(products.at("lid"));
    EXPECT_TRUE(BRepCheck_Analyzer(pot).IsValid());
    EXPECT_TRUE(BRepCheck_Analyzer(lid).IsValid());

    // The assembly: H tall, standing on z = 0, as wide and deep as the design.
    Bnd_Box assembly = boxOf(pot);
    assembly.Add(boxOf(lid));
    EXPECT_NEAR(assembly.CornerMin().Z(), 0.0, kHeightMm * kHeightTolerance);
    EXPECT_NEAR(assembly.CornerMax().Z(), kHeightMm, kHeightMm * kHeightTolerance);
    for (int axis = 1; axis <= 2; ++axis) {
        const double designed = frame.outline.CornerMax().Coord(axis) - frame.outline.CornerMin().Coord(axis);
        EXPECT_NEAR(assembly.CornerMax().Coord(axis) - assembly.CornerMin().Coord(axis), designed,
                    designed * kOutlineTolerance)
            << "axis " << axis;
    }

    // The lid rests on the pot and shares nothing with it.
    EXPECT_LT(volumeOf(BRepAlgoAPI_Common(pot, lid).Shape()), kSharedVolumeMm3);

    // The wall: along the normal from the outer surface of the body's sides, material and then air.
    const double floorMm = kWallMm;
    const double galleryMm = boxOf(lid).CornerMin().Z();
    for (const double share : kSideHeights) {
        for (const double angle : kSideAngles) {
            const double z = floorMm + share * (galleryMm - floorMm);
            const gp_Dir inward(-std::cos(angle), -std::sin(angle), 0.0);
            const gp_Pnt outside(-inward.X() * 1e3, -inward.Y() * 1e3, z);
            // The nearest of the ray's crossings with the pot's faces: where it meets the outer surface.
            std::optional<double> nearest;
            TopoDS_Face face;
            double u = 0.0, v = 0.0;
            BRepIntCurveSurface_Inter hits;
            for (hits.Init(pot, gp_Lin(outside, inward), 1e-6); hits.More(); hits.Next()) {
                if (!nearest || hits.W() < *nearest) {
                    nearest = hits.W();
                    face = hits.Face();
                    u = hits.U();
                    v = hits.V();
                }
            }
            ASSERT_TRUE(nearest) << "no side at " << z << " mm, " << angle;
            gp_Pnt onSurface;
            gp_Vec outward;
            BRepGProp_Face(face).Normal(u, v, onSurface, outward);
            // The normal's line, into the wall: the side the ray came from is outside.
            const gp_Vec in = (outward.Dot(gp_Vec(inward)) > 0.0 ? outward : -outward).Normalized() * kWallMm;
            SCOPED_TRACE(std::to_string(z) + " mm, angle " + std::to_string(angle));
            EXPECT_EQ(where(pot, onSurface.Translated(in * kInMaterial)), TopAbs_IN);
            EXPECT_EQ(where(pot, onSurface.Translated(in * kInAir)), TopAbs_OUT);
        }
    }
    // The spout's centre line runs through air, the handle's through material.
    for (const gp_Pnt& point : centreLine(patchPoints, kSpoutFirstPatch, kSpoutStations, std::size(kSpoutStations), frame)) {
        EXPECT_EQ(where(pot, point), TopAbs_OUT) << point.X() << " " << point.Y() << " " << point.Z();
    }
    for (const gp_Pnt& point : centreLine(patchPoints, kHandleFirstPatch, kHandleStations, std::size(kHandleStations), frame)) {
        EXPECT_EQ(where(pot, point), TopAbs_IN) << point.X() << " " << point.Y() << " " << point.Z();
    }

    // What it holds: the filled solid below the fill line less the pot there, from the files.
    const TopoDS_Shape filled = readStep(file("filled.step"));
    const double heldMl = (below(filled, fillHeightMm) - below(pot, fillHeightMm)) / 1000.0;
    EXPECT_NEAR(capacityMl, heldMl, heldMl * kCapacityTolerance);

    // The meshes: two closed shells in the STL, two named objects in the 3MF.
    const std::string report = Admesh::reportOn(file("stl").string());
    EXPECT_EQ(Admesh::figure(report, "Number of parts"), 2.0);
    EXPECT_EQ(Admesh::figure(report, "Total disconnected facets"), 0.0);
    EXPECT_EQ(Admesh::figure(report, "Degenerate facets"), 0.0);
    EXPECT_EQ(Admesh::figure(report, "Backwards edges"), 0.0);
    EXPECT_EQ(Admesh::figure(report, "Edges fixed"), 0.0);

    NMR::PLib3MFModel* model = nullptr;
    ASSERT_EQ(NMR::lib3mf_createmodel(&model), LIB3MF_OK);
    NMR::PLib3MFModelReader* reader = nullptr;
    ASSERT_EQ(NMR::lib3mf_model_queryreader(model, MODELREADERCLASS_3MF, &reader), LIB3MF_OK);
    ASSERT_EQ(NMR::lib3mf_reader_readfromfileutf8(reader, file("3mf").c_str()), LIB3MF_OK);
    NMR::PLib3MFModelResourceIterator* meshes = nullptr;
    ASSERT_EQ(NMR::lib3mf_model_getmeshobjects(model, &meshes), LIB3MF_OK);
    std::set<std::string> names;
    for (BOOL more = false; NMR::lib3mf_resourceiterator_movenext(meshes, &more) == LIB3MF_OK && more;) {
        NMR::PLib3MFModelResource* mesh = nullptr;
        ASSERT_EQ(NMR::lib3mf_resourceiterator_getcurrent(meshes, &mesh), LIB3MF_OK);
        std::array<char, 64> name {};
        ULONG length = 0;
        NMR::lib3mf_object_getnameutf8(mesh, name.data(), static_cast<ULONG>(name.size()), &length);
        names.insert(name.data());
        NMR::lib3mf_release(mesh);
    }
    NMR::lib3mf_release(meshes);
    NMR::lib3mf_release(reader);
    NMR::lib3mf_release(model);
    EXPECT_EQ(names, (std::set<std::string> {"lid", "pot"}));
}

INSTANTIATE_TEST_SUITE_P(Designs, VesselFiles, ::testing::ValuesIn(designTable()),
                         [](const ::testing::TestParamInfo<Design>& info) { return info.param.name; });

} // namespace
