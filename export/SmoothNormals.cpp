/*
 * Sums in one pass over the triangles, then scales in a second pass over the vertices. Cross
 * products are added at full length, so larger triangles weigh more in a shared vertex. The sums
 * start at zero, which is how an unused vertex reaches the fallback.
 */
#include "export/SmoothNormals.h"

#include <cmath>

namespace {

constexpr std::size_t kCornersPerFace = 3;

aiVector3D position(const Vertex& vertex)
{
    return {vertex.pos[0], vertex.pos[1], vertex.pos[2]};
}

// Twice the area of the triangle, along its normal (right-handed with the corners in order).
aiVector3D areaNormal(const aiVector3D& p0, const aiVector3D& p1, const aiVector3D& p2)
{
    const aiVector3D e1 = p1 - p0;
    const aiVector3D e2 = p2 - p0;
    // Corners (0,0,0), (2,0,0), (0,1,0) give (0,0,2): the area is 1.
    return {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
}

aiVector3D unitOrFallback(const aiVector3D& sum)
{
    const ai_real lengthSquared = sum.x * sum.x + sum.y * sum.y + sum.z * sum.z;
    // The negated comparison also catches NaN, and the second test an overflow to infinity, which
    // would scale the normal to zero or NaN.
    if (!(lengthSquared > 0.0f) || !std::isfinite(lengthSquared)) {
        const ai_real* fallback = SmoothNormals::kFallback;
        return {fallback[0], fallback[1], fallback[2]};
    }
    const ai_real scale = 1.0f / std::sqrt(lengthSquared);
    return {sum.x * scale, sum.y * scale, sum.z * scale};
}

} // namespace

std::vector<aiVector3D> SmoothNormals::compute(const std::vector<Vertex>& vertices,
                                               const std::vector<uint32_t>& indices)
{
    std::vector<aiVector3D> normals(vertices.size());
    const std::size_t faceCount = indices.size() / kCornersPerFace;
    for (std::size_t t = 0; t < faceCount; ++t) {
        // Indices must be below vertices.size(), since they address both vertices and normals.
        const uint32_t* corner = &indices[kCornersPerFace * t];
        const aiVector3D normal = areaNormal(position(vertices[corner[0]]), position(vertices[corner[1]]),
                                             position(vertices[corner[2]]));
        for (std::size_t i = 0; i < kCornersPerFace; ++i) {
            normals[corner[i]] += normal;
        }
    }
    for (aiVector3D& normal : normals) {
        normal = unitOrFallback(normal);
    }
    return normals;
}
