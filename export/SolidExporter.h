#pragma once

#include "export/ExportFormat.h"
#include "export/SolidHeight.h"
#include "export/SolidOptions.h"
#include "model/Vertex.h"

#include <Message_ProgressRange.hxx>
#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

struct Vessel;

// Writes the teapot as one closed solid at a real size, standing in a printer's frame: z up, its
// lowest point on z = 0, the body's axis on x = y = 0, lengths in millimetres. STEP gets the solid
// itself, STL and 3MF its triangulation at a chordal deviation that scales with the height.
// Or the vessel: STEP gets the pot and the seated lid as an assembly of the products "pot" and
// "lid"; STL (two closed shells) and 3MF (two objects, pot and lid) get them laid out for printing
// side by side, the pot upright on its floor and the lid upright on its skirt, a gap apart.
class SolidExporter {
public:
    // What the export made: for a vessel, its capacity and fill line.
    struct Result {
        double capacityMl = 0.0;
        double fillHeightMm = 0.0;
    };
    // The gap between the pot and the lid laid out for printing.
    static constexpr double kLayoutGapMm = 10.0;

    static constexpr double kDefaultHeightMm = SolidHeight::kDefaultMm;
    static constexpr double kMinHeightMm = SolidHeight::kMinMm;
    static constexpr double kMaxHeightMm = SolidHeight::kMaxMm;
    // The triangulation's chordal deviation per millimetre of height: 0.05 mm on a 100 mm teapot,
    // where no facet shows on the body.
    static constexpr double kDeflectionPerHeight = 0.05 / 100.0;

    // The solid of the patches in the printer's frame at the height. Throws std::runtime_error
    // naming what failed, ExportCancelled when the progress indicator asks for a break.
    static TopoDS_Shape printableSolid(const std::vector<Vertex>& patchPoints, double heightMm,
                                       const Message_ProgressRange& progress = Message_ProgressRange());
    // The model's solid scaled and moved into the printer's frame.
    static TopoDS_Shape inPrinterFrame(const TopoDS_Shape& solid, double heightMm);

    // The file's bytes for a solid in the printer's frame, in a format that offers solids.
    static std::string contentsOf(const TopoDS_Shape& printable, const ExportFormat& format, double heightMm,
                                  const Message_ProgressRange& progress = Message_ProgressRange());

    // All of it, and the safe write. Throws std::invalid_argument for a height outside
    // kMinHeightMm..kMaxHeightMm or a format without solids, std::runtime_error naming what
    // failed (no file is then written, and a previous one is untouched), ExportCancelled.
    static void exportTo(const std::vector<Vertex>& patchPoints, const ExportFormat& format, double heightMm,
                         const std::string& path, const Message_ProgressRange& progress = Message_ProgressRange());

    // The file's bytes for a vessel.
    static std::string contentsOf(const Vessel& vessel, const ExportFormat& format, double heightMm,
                                  const Message_ProgressRange& progress = Message_ProgressRange());

    // The filled solid or the vessel as the options say, and the safe write: as above, and
    // std::invalid_argument with the range for options out of range.
    static Result exportTo(const std::vector<Vertex>& patchPoints, const ExportFormat& format,
                           const SolidOptions& options, const std::string& path,
                           const Message_ProgressRange& progress = Message_ProgressRange());
};
