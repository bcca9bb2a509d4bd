#pragma once

#include <vector>

#include "model/TeapotProperties.h"
#include "model/Vertex.h"

// Construction step of one generation: takes the snapshot, builds and tessellates the parts.
void constructShape(const TeapotProperties& properties, std::vector<Vertex>& controlPoints,
                    std::vector<Vertex>& surfaceVertices, std::vector<Vertex>& controlVertices);
