#pragma once

#include "export/SolidOptions.h"
#include "model/Vertex.h"

#include <Message_ProgressRange.hxx>
#include <TopoDS_Solid.hxx>

#include <vector>

// The teapot as a vessel to print: the filled solid of SolidBuilder (with the lid apart) hollowed,
// and its lid made a solid of its own, in the printer's frame (millimetres, z up, the pot standing
// on z = 0 with its axis on x = y = 0, the lid seated).
//  - cavity: the body below the plane of the lid's lowest ring, offset inward by the wall along
//    its surfaces' normals (the body's rings are not exact circles, so a revolved profile would
//    thin the wall between the patches' corners): a floor and walls one wall thick, up to a ledge
//    (the gallery) one wall thick just under that plane; through the gallery's opening it goes out
//    through the flat face across the body's top ring;
//  - channel: the spout's cross-sections, each shrunk by the wall, lofted from inside the cavity
//    out through the lip, above the floor only;
//  - lid: the lid's patches closed across their lowest ring, pulled in by the clearance and clear
//    of a rim that leans in over it, with a skirt one wall thick hanging into the gallery's
//    opening, the clearance away from it.
// The rim's bead and the spout's rolled lip stay solid: the cavity and channel are taken out of the
// filled solid, never offset from them.
struct Vessel {
    TopoDS_Solid pot;
    TopoDS_Solid lid;
    // The liquid the pot holds upright and without its lid, filled to where it first spills out.
    double capacityMl = 0.0;
    double fillHeightMm = 0.0;
};

class VesselBuilder {
public:
    // The gallery is at least this wide, and at least two walls.
    static constexpr double kLeastGalleryMm = 3.0;
    // The lid's skirt reaches at least this deep under the gallery's top.
    static constexpr double kLeastSkirtMm = 5.0;

    // Throws std::runtime_error naming the part and the reason when the vessel cannot be made,
    // ExportCancelled when the progress indicator asks for a break.
    static Vessel build(const std::vector<Vertex>& patchPoints, const SolidOptions& options,
                        const Message_ProgressRange& progress = Message_ProgressRange());
};
