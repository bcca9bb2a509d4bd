#pragma once

#include <cstddef>
#include <string>

// How a format's convention for the up axis is met; the model's own up axis is +z.
enum class UpAxisHandling {
    KeepZUp,            // the format is z-up itself
    RotateDataToYUp,    // the format is y-up: (x, y, z) becomes (x, z, -y), normals too
    RootTransformToYUp, // the file carries a root transform that stands the model up in a y-up world
};

// What a format carries: triangles sampled from the patches, the patches' exact surfaces, or
// only ever the triangulated closed solid.
enum class ExportContent {
    Mesh,
    Step,
    Iges,
    SolidMesh,
    TriangleSoup, // File, Save's COLLADA file: every triangle with corners of its own
};

// Whether a format can carry the teapot as one closed solid in millimetres.
enum class SolidOffer {
    Never,
    Optional,
    Always,
};

// The normals a mesh format is given: smooth ones at the vertices, or each triangle's own (STL,
// whose readers check a facet's normal against its corners).
enum class MeshNormals {
    Smooth,
    Facet,
};

// One file format the teapot can be exported to, and the exporter that writes it.
struct ExportFormat {
    const char* description;    // as a file dialog's filter shows it
    const char* extension;      // without the dot, lower case; the one a name without one gets
    const char* otherExtension; // another one the format is known by, or null
    const char* exporterId;     // the asset library's exporter of a mesh format
    UpAxisHandling upAxis;
    ExportContent content;
    SolidOffer solid;
    MeshNormals normals;

    // The file name patterns of the format, "*.step;*.stp".
    std::string patterns() const;

    // Every format, in the order a file dialog offers them.
    static const ExportFormat* begin();
    static const ExportFormat* end();
    static std::size_t count();

    // What File, Save writes to "Teapot.dae"; not among the formats offered.
    static const ExportFormat& saveFormat();

    // The format one of whose extensions ends the path (in any letter case), or null.
    static const ExportFormat* forPath(const std::string& path);
    // The format a file dialog's choice means: the typed extension's where it names one, else the
    // chosen filter's.
    static const ExportFormat& forChoice(const std::string& path, const ExportFormat& filter);
    // The format offered at `index` in the order above, or null.
    static const ExportFormat* at(std::size_t index);
    // The position of the format in the order above.
    std::size_t index() const;
    // The path named in the file dialog, with this format's extension added unless it ends in one of its own.
    std::string completePath(const std::string& path) const;
};
