/*
 * Runs the mesh generator on a record and bundles its results. Both factories go through made,
 * which fills the lists and keeps the console text; the analysis and shading are derived later
 * from the stored patch points.
 */
#include "model/DesignGeneration.h"

#include <sstream>

#include "model/ModelConsole.h"
#include "model/TeapotMeshGenerator.h"

DesignGeneration DesignGeneration::made(const TeapotProperties& record, std::ostringstream& lines)
{
    DesignGeneration generation;
    generateTeapotMesh(record, generation.vertexLists, generation.indexLists, &generation.patchPoints, &lines);
    generation.consoleLines = lines.str();
    return generation;
}

DesignGeneration DesignGeneration::of(const TeapotProperties& record)
{
    std::ostringstream lines;
    return made(record, lines);
}

DesignGeneration DesignGeneration::printed(const TeapotProperties& record)
{
    std::ostream& console = ModelConsole::stream();
    // Declared outside the try block so that the handler can still read what was written before
    // the throw.
    std::ostringstream lines;
    try {
        DesignGeneration generation = made(record, lines);
        console << generation.consoleLines << std::flush;
        return generation;
    } catch (...) {
        // What it wrote before it failed reaches the console all the same.
        console << lines.str() << std::flush;
        throw;
    }
}

const SurfaceAnalysis& DesignGeneration::analysis() const
{
    // The first call fills the cache, a write despite const; later changes to patchPoints do not
    // reach the stored analysis.
    if (!exactAnalysis) {
        exactAnalysis = SurfaceAnalysis::analyse(patchPoints);
    }
    return *exactAnalysis;
}

SurfaceSample DesignGeneration::sampleAt(std::size_t patch, double s, double t) const
{
    return SurfaceAnalysis::sampleAt(patchPoints, patch, s, t);
}

std::vector<ShadingVertex> DesignGeneration::shadingVertices() const
{
    return ShadingVertex::listOf(analysis());
}
