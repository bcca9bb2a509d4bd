#pragma once

#include "export/ExportFormat.h"
#include "export/SolidHeight.h"
#include "model/Vertex.h"

#include <Message_ProgressRange.hxx>
#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

// Writes the teapot as one closed solid at a real size, standing in a printer's frame: z up, its
// lowest point on z = 0, the body's axis on x = y = 0, lengths in millimetres. STEP gets the solid
// itself, STL and 3MF its triangulation at a chordal deviation that scales with the height.
class SolidExporter {
public:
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
};
