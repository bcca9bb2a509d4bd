#pragma once

#include "model/Vertex.h"

#include <Message_ProgressRange.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Solid.hxx>

#include <vector>

// One closed solid from the patches' exact faces, in the model's units, in three steps:
//  1. faces: the patches as the CAD export has them, one shell per part (body with lid, handle,
//     spout);
//  2. caps: each part closed into a solid of its own: planar faces on the body's open rings (its
//     bottom, and the flat ring between lid and rim where they do not meet), each end of the
//     handle and the spout closed where it is by a face across it (planar, or a filling surface),
//     so that nothing lies outside the design's surface; a tube that folds through itself is
//     closed stretch by stretch on either side of the fold;
//  3. union: OpenCASCADE's Boolean operation on the three, checked to be one valid solid with its
//     outside out; a part that shares less than 0.1 % of its volume with the body (it only
//     touches it, or misses it) is refused, named.
// Every step throws std::runtime_error with a sentence naming what failed, or ExportCancelled when
// the progress indicator asks for a break.
class SolidBuilder {
public:
    // Points closer than this are one point, as the patch faces have it; the fuse's fuzzy value.
    static constexpr double kTolerance = 1e-5;

    // Whether the lid is part of the body's solid (the filled solid), or a solid of its own, each
    // closed across the ring where they meet (the vessel).
    enum class Lid { Joined, Apart };

    // Step 1. `patchPoints` holds the 448 control points, 16 per patch in patchIndices order.
    explicit SolidBuilder(const std::vector<Vertex>& patchPoints, Lid lid = Lid::Joined);

    // Step 2.
    void closeParts(const Message_ProgressRange& progress = Message_ProgressRange());
    // Step 3, after step 2: the body (with the lid where it is joined), the handle and the spout.
    TopoDS_Solid unite(const Message_ProgressRange& progress = Message_ProgressRange());

    // After step 2: the body as closed (without the handle and spout), and the lid where it is apart.
    const TopoDS_Solid& bodySolid() const { return body; }
    const TopoDS_Solid& lidSolid() const { return lid; }

    // The same solid with its lowest flat face first (the flat bottom). Readers that check a
    // solid's orientation (OpenCASCADE's shape healing among them) cast a ray from a point of its
    // first face; from the flat bottom the ray meets nothing else, where one from a curved face can
    // graze a rolled rim, or one from the cavity's floor cross the pot, and turn the solid inside
    // out or break it into shells.
    static TopoDS_Solid bottomFirst(const TopoDS_Solid& solid);

    // All three steps.
    static TopoDS_Solid build(const std::vector<Vertex>& patchPoints,
                              const Message_ProgressRange& progress = Message_ProgressRange());

private:
    TopoDS_Shape bodyFaces;
    TopoDS_Shape lidFaces;
    // The handle's and the spout's faces and solids, one per stretch of the tube (TubeSegments).
    std::vector<TopoDS_Shape> handleFaces;
    std::vector<TopoDS_Shape> spoutFaces;
    TopoDS_Solid body;
    TopoDS_Solid lid;
    std::vector<TopoDS_Solid> handle;
    std::vector<TopoDS_Solid> spout;
};
