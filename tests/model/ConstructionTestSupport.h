/*
 * Runs the shape construction outside the generator and gives tests the means to prepare its input
 * and judge its output. A test fills a TeapotProperties record, with setPart after setAllParts
 * because the latter overwrites every part, and passes it to construct, which returns the three
 * vertex lists and the printed text. The comparison helpers then work on those lists and that
 * text, while a recordImage taken before and after a run shows whether the record changed.
 * Capturing swaps the buffer of the process-wide std::cout, so nested captures must end in reverse
 * order.
 */
#pragma once

#include <array>
#include <cmath>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "model/PatchPoints.h"
#include "model/PatchTables.h"
#include "model/ShapeConstruction.h"
#include "model/TeapotProperties.h"
#include "model/Tessellation.h"
#include "model/Vertex.h"

// Short names for the tables of cases.
constexpr ContinuityClass C0 = ContinuityClass::C0;
constexpr ContinuityClass C1 = ContinuityClass::C1;
constexpr ContinuityClass C2 = ContinuityClass::C2;
constexpr ConstructionMode TopDown = ConstructionMode::TopDown;
constexpr ConstructionMode Center = ConstructionMode::Center;
constexpr ConstructionMode BottomUp = ConstructionMode::BottomUp;

// Collects everything written to std::cout while it lives.
class ConsoleCapture {
public:
    // Members are initialised in declaration order, so buffer must stay declared ahead of
    // previous: it has to exist before std::cout is pointed at it.
    ConsoleCapture() : previous(std::cout.rdbuf(buffer.rdbuf())) {}
    // The destructor body runs before buffer is destroyed, so std::cout never keeps a dead stream
    // buffer.
    ~ConsoleCapture() { std::cout.rdbuf(previous); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::string text() const { return buffer.str(); }

private:
    std::ostringstream buffer;
    std::streambuf* previous;
};

// The lists of one construction run outside the generator, from a record of the test's own.
struct ConstructedShape {
    std::vector<Vertex> controlPoints{controlPointTable.begin(), controlPointTable.end()};
    std::vector<Vertex> surfaceVertices = std::vector<Vertex>(kSurfaceVertexCount);
    std::vector<Vertex> controlVertices = std::vector<Vertex>(kControlVertexCount);
    std::string console;
};

inline ConstructedShape construct(const TeapotProperties& properties)
{
    ConstructedShape shape;
    const ConsoleCapture capture;
    constructShape(properties, shape.controlPoints, shape.surfaceVertices, shape.controlVertices);
    // Copies the text, so the result stays valid once the capture is gone.
    shape.console = capture.text();
    return shape;
}

inline void setAllParts(TeapotProperties& properties, ContinuityClass continuityClass, ConstructionMode mode)
{
    for (std::size_t part = 0; part < kTeapotPartCount; ++part) {
        properties.continuityClass[part].store(static_cast<int32_t>(continuityClass));
        properties.constructionMode[part].store(static_cast<int32_t>(mode));
    }
}

inline void setPart(TeapotProperties& properties, TeapotPart part, ContinuityClass continuityClass,
                    ConstructionMode mode)
{
    properties.continuityClass[partIndex(part)].store(static_cast<int32_t>(continuityClass));
    properties.constructionMode[partIndex(part)].store(static_cast<int32_t>(mode));
}

// The body's widths kinked, as a C0 body keeps them and C1 and C2 smooth them.
inline void kinkTheBody(TeapotProperties& record)
{
    const std::array<float, kBodyRowCount> kinked{2.675f, 2.675f, 3.6f, 3.0f, 3.5f, 4.6f, 4.0f, 4.0f, 2.6f, 3.0f};
    for (std::size_t row = 0; row < kBodyRowCount; ++row) {
        record.bodyDeltas[row].store(kinked[row]);
    }
}

// The record's bytes, to show that nothing wrote to it.
using RecordImage = std::array<unsigned char, sizeof(TeapotProperties)>;
inline RecordImage recordImage(const TeapotProperties& properties)
{
    RecordImage image{};
    // Padding bytes are copied too, so compare images of the same record object rather than of two
    // equal records.
    std::memcpy(image.data(), static_cast<const void*>(&properties), sizeof(TeapotProperties));
    return image;
}

inline bool allFinite(const std::vector<Vertex>& vertices)
{
    for (const Vertex& vertex : vertices) {
        for (float value : vertex.pos) {
            if (!std::isfinite(value)) {
                return false;
            }
        }
    }
    return true;
}

inline bool sameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b)
{
    // Compares bits, not values: 0.0 and -0.0 differ, while identical NaNs match. Empty vectors
    // skip memcmp because their data() may be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex)) == 0);
}

// Number of lines of text that contain needle.
inline int countLines(const std::string& text, const std::string& needle)
{
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        // A line holding the needle twice still counts once.
        if (line.find(needle) != std::string::npos) {
            ++count;
        }
    }
    return count;
}
