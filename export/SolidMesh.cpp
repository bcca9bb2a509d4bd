/*
 * Triangulates a solid and joins its faces' separate triangulations into one indexed list. The
 * mesher stores its triangles on the shape's faces, a Welder reads them back face by face, and
 * triangles without area are dropped at the end. One Welder must serve all the faces, since its
 * map is what lets neighbours share vertices.
 */
#include "export/SolidMesh.h"

#include "export/ExportCancelled.h"
#include "export/ZeroAreaTriangles.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <array>
#include <map>
#include <stdexcept>

namespace {

// The angle between neighbouring triangles' normals the mesher allows, in radians: fine enough
// that the small parts (knob, spout tip) are as smooth as the chordal deviation makes the body.
constexpr double kAngularDeflection = 0.2;

using Position = std::array<float, 3>;

// Gives equal positions one index. It writes into the mesh it was given, which must outlive it.
class Welder {
public:
    explicit Welder(SolidMesh& mesh)
        : mesh(mesh)
    {
    }

    uint32_t indexOf(const gp_Pnt& point)
    {
        // Rounded to float before the lookup, so points are compared as they are stored: they weld
        // only when all three floats are equal, with no further tolerance.
        const Position position {static_cast<float>(point.X()), static_cast<float>(point.Y()),
                                 static_cast<float>(point.Z())};
        // The current vertex count is the index a new point would get: with 7 stored it becomes 7,
        // while a known point keeps its first index and adds nothing.
        auto [at, isNew] = indices.try_emplace(position, static_cast<uint32_t>(mesh.vertices.size()));
        if (isNew) {
            mesh.vertices.push_back(Vertex {position, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f}});
        }
        return at->second;
    }

    // The face's triangles, wound as the face faces.
    void addFace(const TopoDS_Face& face)
    {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
        if (triangulation.IsNull()) {
            throw std::runtime_error("OpenCASCADE's mesher left a face of the solid without triangles");
        }
        // OpenCASCADE numbers nodes from 1, so slot 0 stays unused.
        std::vector<uint32_t> nodes(static_cast<std::size_t>(triangulation->NbNodes()) + 1);
        for (int n = 1; n <= triangulation->NbNodes(); ++n) {
            // Nodes are stored in the face's local frame; without its location a placed face would
            // land elsewhere and not weld.
            nodes[n] = indexOf(triangulation->Node(n).Transformed(location.Transformation()));
        }
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (int t = 1; t <= triangulation->NbTriangles(); ++t) {
            int a = 0, b = 0, c = 0;
            triangulation->Triangle(t).Get(a, b, c);
            if (reversed) {
                // Triangles follow the surface, not the face, so a reversed face's 1, 2, 3 becomes
                // 1, 3, 2.
                std::swap(b, c);
            }
            mesh.indices.insert(mesh.indices.end(), {nodes[a], nodes[b], nodes[c]});
        }
    }

private:
    SolidMesh& mesh;
    std::map<Position, uint32_t> indices;
};

} // namespace

SolidMesh SolidMesh::of(const TopoDS_Shape& solid, double deflection, const Message_ProgressRange& progress)
{
    IMeshTools_Parameters parameters;
    parameters.Deflection = deflection;
    parameters.Angle = kAngularDeflection;
    parameters.InParallel = Standard_True;
    BRepMesh_IncrementalMesh mesher(solid, parameters, progress);
    // Asked before IsDone, so that a break is reported as a cancellation and not as a failure.
    if (progress.UserBreak()) {
        throw ExportCancelled();
    }
    if (!mesher.IsDone()) {
        throw std::runtime_error("OpenCASCADE could not triangulate the solid");
    }
    SolidMesh mesh;
    Welder welder(mesh);
    for (TopExp_Explorer face(solid, TopAbs_FACE); face.More(); face.Next()) {
        welder.addFace(TopoDS::Face(face.Current()));
    }
    // Done after welding, which can itself flatten a sliver by merging its corners. Only the
    // indices change, so a vertex may remain that no triangle uses.
    mesh.indices = ZeroAreaTriangles::removed(mesh.vertices, mesh.indices);
    return mesh;
}
