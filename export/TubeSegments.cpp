#include "export/TubeSegments.h"

#include "export/PatchShapeBuilder.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <TopoDS_Face.hxx>
#include <Geom_Surface.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <numeric>

namespace {

constexpr uint32_t kPatchesAround = 2;
// Points on each patch around a cross-section.
constexpr int kPointsAround = 8;

// A stretch of the tube: from (row, u) to (row, u), rows counted from the tube's first.
struct Stretch {
    int firstRow;
    double firstU;
    int lastRow;
    double lastU;
};

class Tube {
public:
    Tube(const std::vector<Vertex>& patchPoints, uint32_t firstPatch, uint32_t endPatch)
        : rows(static_cast<int>((endPatch - firstPatch) / kPatchesAround))
    {
        for (uint32_t patch = firstPatch; patch < endPatch; ++patch) {
            surfaces.push_back(PatchShapeBuilder::surfaceOf(patchPoints, patch));
        }
    }

    // The stretches between the folds, from the tube's first row to its last.
    std::vector<Stretch> stretches() const
    {
        std::vector<Stretch> found;
        int startRow = 0;
        double startU = 0.0;
        gp_Vec before = areaOf(0, 0.0);
        for (int row = 0; row < rows; ++row) {
            for (int k = 1; k <= TubeSegments::kSamplesPerRow; ++k) {
                const double u = double(k) / TubeSegments::kSamplesPerRow;
                const gp_Vec now = areaOf(row, u);
                if (now.Dot(before) < 0.0) {
                    found.push_back({startRow, startU, row, double(k - 1) / TubeSegments::kSamplesPerRow});
                    startRow = row;
                    startU = u;
                }
                before = now;
            }
        }
        found.push_back({startRow, startU, rows - 1, 1.0});
        found.erase(std::remove_if(found.begin(), found.end(), [](const Stretch& stretch) {
                        return stretch.lastRow < stretch.firstRow ||
                               (stretch.lastRow == stretch.firstRow && stretch.lastU <= stretch.firstU);
                    }),
                    found.end());
        return found;
    }

    // The faces of the stretch, sewn.
    TopoDS_Shape faces(const Stretch& stretch) const
    {
        BRepBuilderAPI_Sewing sewing(PatchShapeBuilder::kTolerance);
        for (int row = stretch.firstRow; row <= stretch.lastRow; ++row) {
            const double from = row == stretch.firstRow ? stretch.firstU : 0.0;
            const double to = row == stretch.lastRow ? stretch.lastU : 1.0;
            if (to <= from) {
                continue;
            }
            for (uint32_t side = 0; side < kPatchesAround; ++side) {
                sewing.Add(BRepBuilderAPI_MakeFace(surface(row, side), from, to, 0.0, 1.0, PatchShapeBuilder::kTolerance).Face());
            }
        }
        sewing.Perform();
        return sewing.SewedShape();
    }

private:
    const Handle(Geom_Surface)& surface(int row, uint32_t side) const { return surfaces[kPatchesAround * row + side]; }

    // The cross-section at u of the row, once around: the first patch from v = 0 to 1, then the
    // second on from where the first ends.
    std::vector<gp_Pnt> crossSection(int row, double u) const
    {
        std::vector<gp_Pnt> points;
        for (int k = 0; k < kPointsAround; ++k) {
            points.push_back(surface(row, 0)->Value(u, double(k) / kPointsAround));
        }
        const gp_Pnt end = surface(row, 0)->Value(u, 1.0);
        const bool onward = surface(row, 1)->Value(u, 0.0).SquareDistance(end) <= surface(row, 1)->Value(u, 1.0).SquareDistance(end);
        for (int k = 0; k < kPointsAround; ++k) {
            const double v = double(k) / kPointsAround;
            points.push_back(surface(row, 1)->Value(u, onward ? v : 1.0 - v));
        }
        return points;
    }

    // The cross-section's area vector: across the section, as long as the section's area. It turns
    // smoothly where the tube bends or rolls back (a spout's lip), and through nothing, to the
    // other side, where the tube folds.
    gp_Vec areaOf(int row, double u) const
    {
        const std::vector<gp_Pnt> points = crossSection(row, u);
        gp_Vec area(0.0, 0.0, 0.0);
        for (std::size_t k = 0; k < points.size(); ++k) {
            area += gp_Vec(points[k].XYZ()).Crossed(gp_Vec(points[(k + 1) % points.size()].XYZ()));
        }
        return area / 2.0;
    }

    int rows;
    std::vector<Handle(Geom_Surface)> surfaces;
};

} // namespace

std::vector<TopoDS_Shape> TubeSegments::of(const std::vector<Vertex>& patchPoints, uint32_t firstPatch, uint32_t endPatch)
{
    const Tube tube(patchPoints, firstPatch, endPatch);
    const std::vector<Stretch> stretches = tube.stretches();
    if (stretches.size() == 1) {
        std::vector<uint32_t> patches(endPatch - firstPatch);
        std::iota(patches.begin(), patches.end(), firstPatch);
        return {PatchShapeBuilder::build(patchPoints, patches)};
    }
    std::vector<TopoDS_Shape> faces;
    for (const Stretch& stretch : stretches) {
        faces.push_back(tube.faces(stretch));
    }
    return faces;
}
