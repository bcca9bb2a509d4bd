#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/TeapotProperties.h"
#include "model/Vertex.h"

// The working values of one generation, taken from a snapshot of the shared record; the
// construction may change them, never the record.
struct ConstructionValues {
    std::array<ContinuityClass, kTeapotPartCount> classes{};
    std::array<ConstructionMode, kTeapotPartCount> modes{};
    std::array<float, kBodyRowCount> bodyDeltas{};
    std::array<float, kPartRowCount> handleDeltas{};
    std::array<float, kPartRowCount> spoutDeltas{};
    std::array<float, kPartRowCount> lidDeltas{};
    float heightScale = 1.0f;
    float handleExtraScale = 0.0f;
    float spoutOffset = 0.0f;
    int32_t spoutMove = 0;
    bool showOriginal = false;
    std::array<float, 2> handleOffsets{}; // upper end, lower end
    std::array<int32_t, 2> handleMoves{}; // upper end, lower end
    float spoutExtraScale = 0.0f;
    float spoutZFactor = 1.0f;

    ContinuityClass continuityClass(TeapotPart part) const { return classes[partIndex(part)]; }
    ConstructionMode mode(TeapotPart part) const { return modes[partIndex(part)]; }
};

// Copies the record field by field and reads the working values from the copy.
ConstructionValues takeSnapshot(const TeapotProperties& properties);

// The fixed corrections that depend on class and mode: handle top offset, bottom ring, handle
// and spout corner points, spout row 2 and shift, rim width and lowest lid ring.
void applyCorrections(ConstructionValues& values, std::vector<Vertex>& controlPoints);

// Construction step of one generation: takes a snapshot of the properties, applies the fixed
// corrections and builds body, handle, spout and lid in that order, tessellating each part right
// after it is built (handle and spout attach to the tessellated body). With showOriginal the
// built-in teapot is tessellated untouched. Never writes the properties.
void constructShape(const TeapotProperties& properties, std::vector<Vertex>& controlPoints,
                    std::vector<Vertex>& surfaceVertices, std::vector<Vertex>& controlVertices);
