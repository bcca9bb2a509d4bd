#include "export/ZeroAreaTriangles.h"

#include <array>

namespace {

constexpr std::size_t kCorners = 3;

// Twice the area's vector, from the positions as a file holds them; exact in double for floats of
// a teapot's size, so that zero means no area at all.
bool hasArea(const Vertex& a, const Vertex& b, const Vertex& c)
{
    std::array<double, 3> ab {}, ac {};
    for (std::size_t k = 0; k < 3; ++k) {
        ab[k] = static_cast<double>(b.pos[k]) - a.pos[k];
        ac[k] = static_cast<double>(c.pos[k]) - a.pos[k];
    }
    const double x = ab[1] * ac[2] - ab[2] * ac[1];
    const double y = ab[2] * ac[0] - ab[0] * ac[2];
    const double z = ab[0] * ac[1] - ab[1] * ac[0];
    return x != 0.0 || y != 0.0 || z != 0.0;
}

} // namespace

std::vector<uint32_t> ZeroAreaTriangles::removed(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices)
{
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    for (std::size_t t = 0; t + kCorners <= indices.size(); t += kCorners) {
        if (hasArea(vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]])) {
            kept.insert(kept.end(), indices.begin() + static_cast<std::ptrdiff_t>(t),
                        indices.begin() + static_cast<std::ptrdiff_t>(t + kCorners));
        }
    }
    return kept;
}
