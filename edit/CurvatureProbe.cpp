#include "edit/CurvatureProbe.h"

#include "model/DesignGeneration.h"
#include "model/TeapotProperties.h"
#include "model/Tessellation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Newton steps after the mesh's start; they stop early once a step moves the point less than this.
constexpr int kNewtonSteps = 8;
constexpr double kConvergedStep = 1e-13;
// Below this the ray runs along the patch's tangent plane: a step would go nowhere useful.
constexpr double kSingularJacobian = 1e-300;
// A principal curvature under this (a radius over a million teapot units) shows as flat.
constexpr double kFlatCurvature = 1e-6;
// Half the last digit H and K are shown to: a value closer to zero shows as 0.000, not -0.000.
constexpr double kShownAsZero = 0.0005;
// A triangle's hit counts up to this far outside its edges, so that a ray through a shared edge or
// vertex (the knob's pole) meets at least one of the triangles around it.
constexpr double kEdgeSlack = 1e-9;

struct MeshHit {
    double distance = std::numeric_limits<double>::infinity();
    std::size_t firstIndex = 0; // the triangle's first entry in the index list
    double alongB = 0.0;        // barycentric weights of its second and third vertices
    double alongC = 0.0;
};

Vector3d positionOf(const Vertex& vertex) { return {vertex.pos[0], vertex.pos[1], vertex.pos[2]}; }

// Möller–Trumbore: the ray's distance to the triangle, and where on it, if it meets it in front.
std::optional<MeshHit> hitTriangle(const ViewRay& ray, const Vector3d& a, const Vector3d& b, const Vector3d& c)
{
    const Vector3d edgeB = subtract(b, a);
    const Vector3d edgeC = subtract(c, a);
    const Vector3d p = cross(ray.direction, edgeC);
    const double determinant = dot(edgeB, p);
    if (determinant == 0.0) {
        return std::nullopt;
    }
    const double inverse = 1.0 / determinant;
    const Vector3d fromA = subtract(ray.origin, a);
    const double weightB = dot(fromA, p) * inverse;
    const Vector3d q = cross(fromA, edgeB);
    const double weightC = dot(ray.direction, q) * inverse;
    if (weightB < -kEdgeSlack || weightC < -kEdgeSlack || weightB + weightC > 1.0 + kEdgeSlack) {
        return std::nullopt;
    }
    const double distance = dot(edgeC, q) * inverse;
    if (!(distance > 0.0)) {
        return std::nullopt;
    }
    MeshHit hit;
    hit.distance = distance;
    hit.alongB = weightB;
    hit.alongC = weightC;
    return hit;
}

// The nearest triangle of the surface mesh the ray meets.
std::optional<MeshHit> hitMesh(const DesignGeneration& generation, const ViewRay& ray)
{
    const std::vector<Vertex>& vertices = generation.surfaceVertices();
    const std::vector<uint32_t>& indices = generation.surfaceIndices();
    std::optional<MeshHit> nearest;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::optional<MeshHit> hit =
            hitTriangle(ray, positionOf(vertices[indices[i]]), positionOf(vertices[indices[i + 1]]),
                        positionOf(vertices[indices[i + 2]]));
        if (hit && (!nearest || hit->distance < nearest->distance)) {
            hit->firstIndex = i;
            nearest = hit;
        }
    }
    return nearest;
}

double gridParameter(uint32_t k) { return static_cast<double>(k) / static_cast<double>(kGridSize - 1); }

// 3 x 3 determinant of the columns a, b, c.
double determinant(const Vector3d& a, const Vector3d& b, const Vector3d& c) { return dot(a, cross(b, c)); }

// The part a patch belongs to.
TeapotPart partOf(std::size_t patch)
{
    if (patch < kHandleFirstPatch) {
        return TeapotPart::Body;
    }
    if (patch < kSpoutFirstPatch) {
        return TeapotPart::Handle;
    }
    return patch < kLidFirstPatch ? TeapotPart::Spout : TeapotPart::Lid;
}

// A principal radius, signed as its curvature.
std::string radiusText(double curvature)
{
    if (std::abs(curvature) < kFlatCurvature) {
        return "flat";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 1.0 / curvature);
    return text;
}

// The value as shown to three digits, without a sign where it rounds to zero.
double shownValue(double value) { return std::abs(value) < kShownAsZero ? 0.0 : value; }

} // namespace

std::optional<ProbePoint> CurvatureProbe::probe(const DesignGeneration& generation, const ViewRay& ray)
{
    const std::optional<MeshHit> hit = hitMesh(generation, ray);
    if (!hit) {
        return std::nullopt;
    }
    const std::vector<uint32_t>& indices = generation.surfaceIndices();
    const std::array<uint32_t, 3> corners{indices[hit->firstIndex], indices[hit->firstIndex + 1],
                                          indices[hit->firstIndex + 2]};
    if (std::any_of(corners.begin(), corners.end(), [](uint32_t i) { return i >= kSurfaceVertexCount; })) {
        ProbePoint bottom;
        bottom.onBottom = true;
        return bottom;
    }
    // The mesh point's parameters, interpolated as its position is over the triangle.
    const std::array<double, 3> weights{1.0 - hit->alongB - hit->alongC, hit->alongB, hit->alongC};
    double u = 0.0;
    double v = 0.0;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const uint32_t inPatch = corners[k] % kVerticesPerPatch;
        u += weights[k] * gridParameter(inPatch / kGridSize);
        v += weights[k] * gridParameter(inPatch % kGridSize);
    }
    return onPatch(generation, ray, corners[0] / kVerticesPerPatch, u, v);
}

ProbePoint CurvatureProbe::onPatch(const DesignGeneration& generation, const ViewRay& ray, std::size_t patch, double u,
                                   double v)
{
    ProbePoint point;
    point.patch = patch;
    point.u = std::clamp(u, 0.0, 1.0);
    point.v = std::clamp(v, 0.0, 1.0);
    // Solve S(u, v) - (origin + distance * direction) = 0 for u, v and the distance, by Cramer's rule.
    for (int step = 0; step < kNewtonSteps; ++step) {
        const SurfaceSample at = generation.sampleAt(patch, point.u, point.v);
        const Vector3d offset = subtract(at.position, ray.origin);
        const Vector3d residual = subtract(offset, scale(ray.direction, dot(offset, ray.direction)));
        const Vector3d away = scale(ray.direction, -1.0);
        const double jacobian = determinant(at.alongRow, at.alongColumn, away);
        if (!(std::abs(jacobian) > kSingularJacobian)) {
            break;
        }
        const double du = -determinant(residual, at.alongColumn, away) / jacobian;
        const double dv = -determinant(at.alongRow, residual, away) / jacobian;
        const double nextU = std::clamp(point.u + du, 0.0, 1.0);
        const double nextV = std::clamp(point.v + dv, 0.0, 1.0);
        const bool converged = std::abs(nextU - point.u) + std::abs(nextV - point.v) < kConvergedStep;
        point.u = nextU;
        point.v = nextV;
        if (converged) {
            break;
        }
    }
    point.sample = generation.sampleAt(patch, point.u, point.v);
    return point;
}

std::string CurvatureProbe::text(const ProbePoint& point)
{
    if (point.onBottom) {
        return "Bottom (flat)";
    }
    char place[96];
    std::snprintf(place, sizeof place, "%s, patch %zu (u %.2f, v %.2f): ", partName(partOf(point.patch)), point.patch,
                  point.u, point.v);
    const SurfaceSample& sample = point.sample;
    if (sample.degenerate) {
        return std::string(place) + "pole";
    }
    const double spread = std::sqrt(std::max(0.0, sample.mean * sample.mean - sample.gaussian));
    char values[64];
    std::snprintf(values, sizeof values, "H %.3f, K %.3f, radii ", shownValue(sample.mean),
                  shownValue(sample.gaussian));
    return std::string(place) + values + radiusText(sample.mean + spread) + " / " + radiusText(sample.mean - spread);
}
