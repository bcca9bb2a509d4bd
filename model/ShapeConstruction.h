#pragma once

#include <vector>

#include "model/TeapotProperties.h"
#include "model/Vertex.h"

// Construction step of one generation: takes a snapshot of the properties, applies the fixed
// corrections and builds body, handle, spout and lid in that order, tessellating each part right
// after it is built (handle and spout attach to the tessellated body). With showOriginal the
// built-in teapot is tessellated untouched. Never writes the properties.
void constructShape(const TeapotProperties& properties, std::vector<Vertex>& controlPoints,
                    std::vector<Vertex>& surfaceVertices, std::vector<Vertex>& controlVertices);
