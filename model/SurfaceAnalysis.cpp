#include "model/SurfaceAnalysis.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "model/SeamFinder.h"
#include "model/Tessellation.h"

namespace {

constexpr int kOrder = 4; // cubic: four control points per row and column
// A sample is degenerate where |dS/ds x dS/dt| is below this fraction of the patch's squared extent.
constexpr double kDegenerateFraction = 1e-9;
// Steps towards the patch's middle, in parameter units, tried in turn for a degenerate sample:
// the first is close enough to stand for the limit, the others catch patches that collapse further.
constexpr std::array<double, 3> kInsideSteps{1e-4, 1e-2, 0.25};
constexpr double kScalePercentile = 0.95;

using Vector3dArray = std::array<Vector3d, kOrder>;
using ControlNet = std::array<Vector3dArray, kOrder>; // [row i][column j]

// The cubic Bernstein basis at one parameter and its first and second derivatives.
struct BasisAt {
    std::array<double, kOrder> value;
    std::array<double, kOrder> first;
    std::array<double, kOrder> second;
};

BasisAt basisAt(double u)
{
    const double v = 1.0 - u;
    return BasisAt{{v * v * v, 3.0 * u * v * v, 3.0 * u * u * v, u * u * u},
                   {-3.0 * v * v, 3.0 * v * (1.0 - 3.0 * u), 3.0 * u * (2.0 - 3.0 * u), 3.0 * u * u},
                   {6.0 * v, 18.0 * u - 12.0, 6.0 - 18.0 * u, 6.0 * u}};
}

double gridParameter(uint32_t k) { return static_cast<double>(k) / static_cast<double>(kGridSize - 1); }


Vector3d weightedSum(const std::array<double, kOrder>& weights, const Vector3dArray& points)
{
    Vector3d sum{0.0, 0.0, 0.0};
    for (int k = 0; k < kOrder; ++k) {
        sum = add(sum, scale(points[k], weights[k]));
    }
    return sum;
}

// Each row of the net combined along the column parameter: the curve of the row at t, and its
// first and second derivatives in t.
struct RowCurves {
    Vector3dArray value;
    Vector3dArray first;
    Vector3dArray second;
};

RowCurves rowCurvesAt(const ControlNet& net, const BasisAt& column)
{
    RowCurves curves{};
    for (int i = 0; i < kOrder; ++i) {
        curves.value[i] = weightedSum(column.value, net[i]);
        curves.first[i] = weightedSum(column.first, net[i]);
        curves.second[i] = weightedSum(column.second, net[i]);
    }
    return curves;
}

// Position and derivatives at (s, t), from the row curves at t and the basis at s.
SurfaceSample derivativesAt(const RowCurves& curves, const BasisAt& row)
{
    SurfaceSample sample;
    sample.position = weightedSum(row.value, curves.value);
    sample.alongRow = weightedSum(row.first, curves.value);
    sample.secondRow = weightedSum(row.second, curves.value);
    sample.alongColumn = weightedSum(row.value, curves.first);
    sample.secondMixed = weightedSum(row.first, curves.first);
    sample.secondColumn = weightedSum(row.value, curves.second);
    return sample;
}

struct Shape {
    Vector3d normal{};
    double gaussian = 0.0;
    double mean = 0.0;
};

// The first (e, f, g) and second (l, m, n) fundamental forms in (s, t) against a unit normal.
struct FundamentalForms {
    double e, f, g, l, m, n;
};

FundamentalForms formsOf(const SurfaceSample& d, const Vector3d& normal)
{
    return {dot(d.alongRow, d.alongRow),  dot(d.alongRow, d.alongColumn), dot(d.alongColumn, d.alongColumn),
            dot(d.secondRow, normal),     dot(d.secondMixed, normal),     dot(d.secondColumn, normal)};
}

// Normal and curvatures from the fundamental forms; false where the tangents span no plane.
bool shapeOf(const SurfaceSample& d, double threshold, Shape& shape)
{
    const Vector3d n = cross(d.alongRow, d.alongColumn);
    const double length = std::sqrt(dot(n, n));
    if (!(length >= threshold) || !std::isfinite(length)) { // NaN counts as degenerate too
        return false;
    }
    shape.normal = scale(n, 1.0 / length);
    const auto [e, f, g, l, m, nn] = formsOf(d, shape.normal);
    const double inverseArea = 1.0 / (e * g - f * f); // EG - F^2 = |dS/ds x dS/dt|^2
    shape.gaussian = (l * nn - m * m) * inverseArea;
    shape.mean = (e * nn - 2.0 * f * m + g * l) * (0.5 * inverseArea);
    return std::isfinite(shape.gaussian) && std::isfinite(shape.mean);
}

double stepInside(double u, double step) { return u < 0.5 ? u + step : u - step; }

// The shape just inside the patch from (s, t), towards its middle; zero when the whole
// neighbourhood is collapsed, so that every value stays finite.
Shape shapeInside(const ControlNet& net, double s, double t, double threshold)
{
    Shape shape;
    for (double step : kInsideSteps) {
        const RowCurves curves = rowCurvesAt(net, basisAt(stepInside(t, step)));
        if (shapeOf(derivativesAt(curves, basisAt(stepInside(s, step))), threshold, shape)) {
            return shape;
        }
    }
    return Shape{};
}

ControlNet netOf(const std::vector<Vertex>& patchPoints, std::size_t patch)
{
    ControlNet net{};
    for (int i = 0; i < kOrder; ++i) {
        for (int j = 0; j < kOrder; ++j) {
            const auto& pos = patchPoints[kPointsPerPatch * patch + kOrder * i + j].pos;
            net[i][j] = {pos[0], pos[1], pos[2]};
        }
    }
    return net;
}

// The squared diagonal of the net's bounding box.
double squaredExtent(const ControlNet& net)
{
    Vector3d low = net[0][0];
    Vector3d high = net[0][0];
    for (const Vector3dArray& row : net) {
        for (const Vector3d& point : row) {
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], point[axis]);
                high[axis] = std::max(high[axis], point[axis]);
            }
        }
    }
    const Vector3d diagonal = subtract(high, low);
    return dot(diagonal, diagonal);
}

double degenerateThreshold(const ControlNet& net) { return kDegenerateFraction * squaredExtent(net); }

// The sample at (s, t), from the row curves at t and the basis at s.
SurfaceSample sampleOf(const ControlNet& net, const RowCurves& curves, const BasisAt& row, double s, double t,
                       double threshold)
{
    SurfaceSample sample = derivativesAt(curves, row);
    Shape shape;
    if (!shapeOf(sample, threshold, shape)) {
        sample.degenerate = true;
        shape = shapeInside(net, s, t, threshold);
    }
    sample.normal = shape.normal;
    sample.gaussian = shape.gaussian;
    sample.mean = shape.mean;
    return sample;
}

void analysePatch(const ControlNet& net, const std::array<BasisAt, kGridSize>& bases, SurfaceSample* out)
{
    const double threshold = degenerateThreshold(net);
    for (uint32_t c = 0; c < kGridSize; ++c) {
        const RowCurves curves = rowCurvesAt(net, bases[c]);
        for (uint32_t r = 0; r < kGridSize; ++r) {
            out[kGridSize * r + c] = sampleOf(net, curves, bases[r], gridParameter(r), gridParameter(c), threshold);
        }
    }
}

void requirePatchPoints(const std::vector<Vertex>& patchPoints)
{
    if (patchPoints.size() != kControlVertexCount) {
        throw std::invalid_argument("SurfaceAnalysis: 16 control points per patch expected");
    }
}

// The bottom's centre, where the fan closes the open bottom: the mean of the bottom ring's last
// row, on a flat disc whose normal points up, into the teapot.
SurfaceSample bottomCentre(const std::vector<SurfaceSample>& samples)
{
    Vector3d sum{0.0, 0.0, 0.0};
    for (uint32_t q = kBottomFirstPatch; q < kBottomPatchEnd; ++q) {
        for (uint32_t c = 0; c < kGridSize; ++c) {
            sum = add(sum, samples[bottomRowStart(q) + c].position);
        }
    }
    SurfaceSample centre;
    centre.position = scale(sum, 1.0 / static_cast<double>((kBottomPatchEnd - kBottomFirstPatch) * kGridSize));
    centre.normal = {0.0, 0.0, 1.0};
    return centre;
}

} // namespace

double SurfaceSample::normalCurvature(const Vector3d& direction) const
{
    const auto [e, f, g, l, m, n] = formsOf(*this, normal);
    // The direction's parameters (ds, dt) from its projections on the tangents, through the inverse
    // metric; its factor 1 / (eg - f^2) cancels in the ratio.
    const double onRow = dot(direction, alongRow);
    const double onColumn = dot(direction, alongColumn);
    const double ds = g * onRow - f * onColumn;
    const double dt = e * onColumn - f * onRow;
    return (l * ds * ds + 2.0 * m * ds * dt + n * dt * dt) / (e * ds * ds + 2.0 * f * ds * dt + g * dt * dt);
}

SurfaceAnalysis SurfaceAnalysis::analyse(const std::vector<Vertex>& patchPoints)
{
    requirePatchPoints(patchPoints);
    std::array<BasisAt, kGridSize> bases{};
    for (uint32_t k = 0; k < kGridSize; ++k) {
        bases[k] = basisAt(gridParameter(k));
    }
    SurfaceAnalysis analysis;
    analysis.samples.reserve(kSurfaceVertexCount + 1); // room for the bottom centre
    analysis.samples.resize(kSurfaceVertexCount);
    for (std::size_t p = 0; p < kPatchCount; ++p) {
        analysePatch(netOf(patchPoints, p), bases, &analysis.samples[kVerticesPerPatch * p]);
    }
    analysis.seams = SeamFinder::find(analysis.samples);
    analysis.samples.push_back(bottomCentre(analysis.samples));
    return analysis;
}

SurfaceSample SurfaceAnalysis::sampleAt(const std::vector<Vertex>& patchPoints, std::size_t patch, double s, double t)
{
    requirePatchPoints(patchPoints);
    if (patch >= kPatchCount) {
        throw std::invalid_argument("SurfaceAnalysis: patch " + std::to_string(patch) + " out of range");
    }
    const ControlNet net = netOf(patchPoints, patch);
    return sampleOf(net, rowCurvesAt(net, basisAt(t)), basisAt(s), s, t, degenerateThreshold(net));
}

double SurfaceAnalysis::scaleEnd(Curvature which) const
{
    std::vector<double> magnitudes;
    magnitudes.reserve(kSurfaceVertexCount);
    for (std::size_t i = 0; i < kSurfaceVertexCount && i < samples.size(); ++i) {
        if (!samples[i].degenerate) {
            magnitudes.push_back(std::abs(which == Curvature::Gaussian ? samples[i].gaussian : samples[i].mean));
        }
    }
    if (magnitudes.empty()) {
        return 0.0;
    }
    const auto rank = static_cast<std::ptrdiff_t>(kScalePercentile * static_cast<double>(magnitudes.size() - 1));
    std::nth_element(magnitudes.begin(), magnitudes.begin() + rank, magnitudes.end());
    return magnitudes[static_cast<std::size_t>(rank)];
}
