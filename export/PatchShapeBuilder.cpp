#include "export/PatchShapeBuilder.h"

#include "model/PatchTables.h"

#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>

namespace {

constexpr int kDegree = 3;
constexpr int kPolesPerSide = kDegree + 1;
constexpr int kSideCount = 4;
constexpr int kBezierMultiplicity = kDegree + 1;

// The sides of a patch in the order its face's outer wire runs, counterclockwise in (u, v), u
// along the rows (row index i) and v along the columns (column index j): each side's points as
// local indices 4i + j in the direction the wire runs, and the line it runs on in (u, v).
struct Side {
    std::array<int, kPolesPerSide> points;
    double u, v;   // where the side starts
    double du, dv; // the unit step along it
};
constexpr std::array<Side, kSideCount> kSides{{
    {{0, 4, 8, 12}, 0.0, 0.0, 1.0, 0.0},   // column 0 (v = 0), u from 0 to 1
    {{12, 13, 14, 15}, 1.0, 0.0, 0.0, 1.0}, // row 3 (u = 1), v from 0 to 1
    {{15, 11, 7, 3}, 1.0, 1.0, -1.0, 0.0},  // column 3 (v = 1), u from 1 to 0
    {{3, 2, 1, 0}, 0.0, 1.0, 0.0, -1.0},    // row 0 (u = 0), v from 1 to 0
}};

// A side's control point numbers in the direction of its edge: the smaller of its two readings,
// so that the two patches that share a side find the same edge.
using SideKey = std::array<uint32_t, kPolesPerSide>;

// Groups of numbers, joined pairwise.
class Groups {
public:
    explicit Groups(std::size_t count)
        : parent(count)
    {
        std::iota(parent.begin(), parent.end(), std::size_t{0});
    }

    std::size_t root(std::size_t n)
    {
        while (parent[n] != n) {
            n = parent[n] = parent[parent[n]];
        }
        return n;
    }

    void join(std::size_t a, std::size_t b) { parent[root(a)] = root(b); }

private:
    std::vector<std::size_t> parent;
};

class Assembly {
public:
    Assembly(const std::vector<Vertex>& patchPoints, const std::vector<uint32_t>& patches)
        : patchPoints(patchPoints)
        , patches(patches)
        , pointGroups(kControlPointCount + 1)
        , patchGroups(kPatchCount)
        , faces(kPatchCount)
    {
        joinDegenerateCorners();
        for (const uint32_t p : patches) {
            faces[p] = makeFace(p);
        }
    }

    // One shell per group of faces that share edges, in a compound.
    TopoDS_Compound shells()
    {
        std::map<std::size_t, TopoDS_Shell> byGroup;
        for (const uint32_t p : patches) {
            auto [at, isNew] = byGroup.try_emplace(patchGroups.root(p));
            if (isNew) {
                builder.MakeShell(at->second);
            }
            builder.Add(at->second, faces[p]);
        }
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        for (auto& [group, shell] : byGroup) {
            shell.Closed(false);
            builder.Add(compound, shell);
        }
        return compound;
    }

private:
    uint32_t number(uint32_t patch, int local) const { return patchIndices[kPointsPerPatch * patch + local]; }

    gp_Pnt point(uint32_t patch, int local) const
    {
        const Vertex& vertex = patchPoints[kPointsPerPatch * patch + local];
        return gp_Pnt(vertex.pos[0], vertex.pos[1], vertex.pos[2]);
    }

    bool isDegenerate(uint32_t patch, const Side& side) const
    {
        const gp_Pnt first = point(patch, side.points[0]);
        return std::all_of(side.points.begin(), side.points.end(),
                           [&](int local) { return point(patch, local).Distance(first) <= PatchShapeBuilder::kTolerance; });
    }

    // A side that collapses to a point has one vertex at both ends.
    void joinDegenerateCorners()
    {
        for (const uint32_t p : patches) {
            for (const Side& side : kSides) {
                if (isDegenerate(p, side)) {
                    pointGroups.join(number(p, side.points.front()), number(p, side.points.back()));
                }
            }
        }
    }

    // The vertex of a corner point; a corner joined with others lies within all of them.
    TopoDS_Vertex vertexAt(uint32_t patch, int local)
    {
        const std::size_t group = pointGroups.root(number(patch, local));
        auto [at, isNew] = vertices.try_emplace(group);
        if (isNew) {
            builder.MakeVertex(at->second, point(patch, local), PatchShapeBuilder::kTolerance);
        }
        return at->second;
    }

    static Handle(Geom_BSplineCurve) curveThrough(const std::array<gp_Pnt, kPolesPerSide>& points)
    {
        TColgp_Array1OfPnt poles(1, kPolesPerSide);
        for (int k = 0; k < kPolesPerSide; ++k) {
            poles(k + 1) = points[k];
        }
        TColStd_Array1OfReal knots(1, 2);
        knots(1) = 0.0;
        knots(2) = 1.0;
        TColStd_Array1OfInteger multiplicities(1, 2);
        multiplicities.Init(kBezierMultiplicity);
        return new Geom_BSplineCurve(poles, knots, multiplicities, kDegree);
    }

    // The side's line in (u, v), parametrised as its edge runs: from the side's start, or from
    // its end when the edge runs the other way.
    static Handle(Geom2d_Line) sideLine(const Side& side, bool reversed)
    {
        if (reversed) {
            return new Geom2d_Line(gp_Pnt2d(side.u + side.du, side.v + side.dv), gp_Dir2d(-side.du, -side.dv));
        }
        return new Geom2d_Line(gp_Pnt2d(side.u, side.v), gp_Dir2d(side.du, side.dv));
    }

    void addSideLine(const TopoDS_Edge& edge, const TopoDS_Face& face, const Side& side, bool reversed) const
    {
        builder.UpdateEdge(edge, sideLine(side, reversed), face, Precision::Confusion());
        builder.Range(edge, 0.0, 1.0);
    }

    TopoDS_Edge degenerateEdge(uint32_t patch, const Side& side, const TopoDS_Face& face)
    {
        TopoDS_Edge edge;
        builder.MakeEdge(edge);
        const TopoDS_Vertex vertex = vertexAt(patch, side.points.front());
        builder.Add(edge, vertex.Oriented(TopAbs_FORWARD));
        builder.Add(edge, vertex.Oriented(TopAbs_REVERSED));
        builder.Degenerated(edge, Standard_True);
        addSideLine(edge, face, side, false);
        return edge;
    }

    // The edge of a side two patches may share, made by the first of them; oriented as the
    // face's wire runs.
    TopoDS_Edge sharedEdge(uint32_t patch, const Side& side, const TopoDS_Face& face)
    {
        SideKey key{};
        std::array<int, kPolesPerSide> locals = side.points;
        std::transform(locals.begin(), locals.end(), key.begin(), [&](int local) { return number(patch, local); });
        SideKey backwards = key;
        std::reverse(backwards.begin(), backwards.end());
        const bool reversed = backwards < key;
        if (reversed) {
            key = backwards;
            std::reverse(locals.begin(), locals.end());
        }
        auto [at, isNew] = edges.try_emplace(key, patch);
        if (isNew) {
            std::array<gp_Pnt, kPolesPerSide> poles;
            std::transform(locals.begin(), locals.end(), poles.begin(), [&](int local) { return point(patch, local); });
            builder.MakeEdge(at->second.edge, curveThrough(poles), Precision::Confusion());
            builder.Add(at->second.edge, vertexAt(patch, locals.front()).Oriented(TopAbs_FORWARD));
            builder.Add(at->second.edge, vertexAt(patch, locals.back()).Oriented(TopAbs_REVERSED));
        } else {
            patchGroups.join(patch, at->second.firstPatch);
        }
        addSideLine(at->second.edge, face, side, reversed);
        return TopoDS::Edge(at->second.edge.Oriented(reversed ? TopAbs_REVERSED : TopAbs_FORWARD));
    }

    TopoDS_Face makeFace(uint32_t patch)
    {
        TopoDS_Face face;
        builder.MakeFace(face, PatchShapeBuilder::surfaceOf(patchPoints, patch), Precision::Confusion());
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        for (const Side& side : kSides) {
            builder.Add(wire, isDegenerate(patch, side) ? degenerateEdge(patch, side, face)
                                                        : sharedEdge(patch, side, face));
        }
        wire.Closed(Standard_True);
        builder.Add(face, wire);
        return face;
    }

    struct SharedSide {
        explicit SharedSide(uint32_t firstPatch)
            : firstPatch(firstPatch)
        {
        }
        uint32_t firstPatch;
        TopoDS_Edge edge;
    };

    const std::vector<Vertex>& patchPoints;
    const std::vector<uint32_t>& patches;
    BRep_Builder builder;
    Groups pointGroups;
    Groups patchGroups;
    std::map<std::size_t, TopoDS_Vertex> vertices;
    std::map<SideKey, SharedSide> edges;
    std::vector<TopoDS_Face> faces;
};

// Joins the sides that meet in space without sharing their points (the lid's lowest ring on the
// rim); the edges already shared stay as they are.
TopoDS_Shape sew(const TopoDS_Shape& shells)
{
    BRepBuilderAPI_Sewing sewing(PatchShapeBuilder::kTolerance);
    sewing.Add(shells);
    sewing.Perform();
    return sewing.SewedShape();
}

} // namespace

TopoDS_Shape PatchShapeBuilder::build(const std::vector<Vertex>& patchPoints)
{
    std::vector<uint32_t> all(kPatchCount);
    std::iota(all.begin(), all.end(), 0u);
    return build(patchPoints, all);
}

TopoDS_Shape PatchShapeBuilder::build(const std::vector<Vertex>& patchPoints, const std::vector<uint32_t>& patches)
{
    if (patchPoints.size() != kPatchIndexCount) {
        throw std::runtime_error("the surface needs " + std::to_string(kPatchIndexCount) + " control points, not " +
                                 std::to_string(patchPoints.size()));
    }
    Assembly assembly(patchPoints, patches);
    const TopoDS_Shape shape = sew(assembly.shells());
    if (!BRepCheck_Analyzer(shape).IsValid()) {
        throw std::runtime_error("the patches do not make a valid surface for CAD (a patch may fold onto itself)");
    }
    return shape;
}

Handle(Geom_BSplineSurface) PatchShapeBuilder::surfaceOf(const std::vector<Vertex>& points, uint32_t patch)
{
    TColgp_Array2OfPnt poles(1, kPolesPerSide, 1, kPolesPerSide);
    for (int i = 0; i < kPolesPerSide; ++i) {
        for (int j = 0; j < kPolesPerSide; ++j) {
            const Vertex& vertex = points[kPointsPerPatch * patch + kPolesPerSide * i + j];
            poles(i + 1, j + 1) = gp_Pnt(vertex.pos[0], vertex.pos[1], vertex.pos[2]);
        }
    }
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0.0;
    knots(2) = 1.0;
    TColStd_Array1OfInteger multiplicities(1, 2);
    multiplicities.Init(kBezierMultiplicity);
    return new Geom_BSplineSurface(poles, knots, knots, multiplicities, multiplicities, kDegree, kDegree);
}
