#pragma once

#include "model/DesignGeneration.h"
#include "model/Vertex.h"

#include <ostream>

struct TeapotProperties;

// Rebuilds the teapot from the shared TeapotProperties and replaces both lists of both arrays:
// list 0 the surface (11,201 vertices, 61,080 triangle indices), list 1 the control net
// (448 vertices, 868 strip indices) or empty when the control points are hidden. Prints the
// generation's console lines. On an exception the lists keep their previous contents.
void generateTeapotMesh(VertexLists& vertexLists, IndexLists& indexLists);
// The same, and hands out the 448 control points the surface was evaluated from (16 per patch, in
// patchIndices order; the control net's points before colouring), whether the net is shown or not.
void generateTeapotMesh(VertexLists& vertexLists, IndexLists& indexLists, std::vector<Vertex>& patchPoints);

// The generation of a given record, whatever the shared one holds; its console lines go to
// `console`, or nowhere for null. Standard output is left alone.
void generateTeapotMesh(const TeapotProperties& record, VertexLists& vertexLists, IndexLists& indexLists,
                        std::vector<Vertex>* patchPoints, std::ostream* console);

// The generation of the shared record as it is now, made without a line on the console: what an
// export writes, whatever the view last drew.
DesignGeneration generateSilently();

// Only the 448 control points the record's surface is evaluated from (16 per patch, in
// patchIndices order), built silently: what an export samples, without the view's lists.
std::vector<Vertex> constructPatchPoints(const TeapotProperties& record);

// The grid lines the lighter surface keeps: every fourth one, and the last (the patch's edge).
extern const std::vector<uint32_t> kLighterGridLines;

// The lighter surface drawn while the view moves, over the same vertices: every fourth grid line
// of each patch and its last one (5 x 5 cells instead of 19 x 19), and a bottom fan through the
// kept columns of the bottom row. Every edge is shared, so no crack opens.
std::vector<uint32_t> buildLighterSurfaceIndices();
