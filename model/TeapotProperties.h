#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// Indexes the per-part fields of TeapotProperties.
enum class TeapotPart : int32_t { Body = 0, Handle = 1, Spout = 2, Lid = 3 };

enum class ContinuityClass : int32_t { C0 = 0, C1 = 1, C2 = 2 };

// Which rows of a part the user sets and which follow from the continuity rules.
enum class ConstructionMode : int32_t { TopDown = 0, Center = 1, BottomUp = 2 };

constexpr std::size_t kTeapotPartCount = 4;
constexpr std::size_t kContinuityClassCount = 3;
constexpr std::size_t kConstructionModeCount = 3;
constexpr std::size_t kBodyRowCount = 10;
constexpr std::size_t kPartRowCount = 7; // handle, spout and lid rows each

// The parts in the order they are built and listed.
constexpr std::array<TeapotPart, kTeapotPartCount> kTeapotParts{
    {TeapotPart::Body, TeapotPart::Handle, TeapotPart::Spout, TeapotPart::Lid}};

constexpr std::size_t partIndex(TeapotPart part) { return static_cast<std::size_t>(part); }

// The control rows of a part: how many widths it has.
constexpr std::size_t rowCount(TeapotPart part) { return part == TeapotPart::Body ? kBodyRowCount : kPartRowCount; }

// The names the panel and the New Teapot dialog show; the construction's console writes them in capitals.
constexpr const char* partName(TeapotPart part)
{
    constexpr const char* kNames[kTeapotPartCount] = {"Body", "Handle", "Spout", "Lid"};
    return kNames[partIndex(part)];
}

// A mode value outside the three is named BottomUp, as the panel shows it.
constexpr const char* modeName(ConstructionMode mode)
{
    constexpr const char* kNames[kConstructionModeCount] = {"TopDown", "Center", "BottomUp"};
    const auto index = static_cast<std::size_t>(mode);
    return index < kConstructionModeCount ? kNames[index] : kNames[kConstructionModeCount - 1];
}

// Rows of the tessellated body where the handle's ends and the spout may attach: the ranges of
// their sliders. A body lower than its full height offers the spout only its upper rows.
struct AttachmentRange {
    int32_t first;
    int32_t last;
};
constexpr AttachmentRange kHandleMoveBaseRange {0, 13};
constexpr AttachmentRange kHandleMoveTopRange {3, 16};
constexpr AttachmentRange kSpoutMoveRange {0, 12};
constexpr AttachmentRange kShortSpoutMoveRange {0, 6};
constexpr float kFullHeightScale = 1.0f;

// The values the scale sliders run through, in the record's units.
struct ScaleRange {
    float first;
    float last;
};
constexpr ScaleRange kHeightScaleRange {0.7f, 1.5f};
constexpr ScaleRange kHandleExtraScaleRange {-0.4f, 0.5f};
constexpr ScaleRange kSpoutExtraScaleRange {-0.5f, 0.5f};

// The one record describing the teapot being edited. Every field is atomic on its own and
// nothing locks the record as a whole; whole-record copies go field by field (copyFrom).
struct TeapotProperties {
    std::array<std::atomic<int32_t>, kTeapotPartCount> continuityClass{{0, 0, 0, 0}};
    std::array<std::atomic<int32_t>, kTeapotPartCount> constructionMode{{0, 0, 0, 0}};
    std::array<std::atomic<float>, kBodyRowCount> bodyDeltas{
        {2.8f, 2.675f, 2.875f, 3.0f, 3.5f, 4.0f, 4.0f, 4.0f, 3.0f, 3.0f}};
    std::array<std::atomic<float>, kPartRowCount> handleDeltas{
        {0.265779f, 0.30104f, 0.375f, 0.3f, 0.375f, 0.240117f, 0.203495f}};
    std::atomic<float> handleExtraScale{0.0f};
    std::atomic<float> handleTopOffset{0.2f};
    std::atomic<float> handleBaseOffset{0.0f};
    std::array<std::atomic<float>, kPartRowCount> spoutDeltas{
        {1.2454f, 0.781025f, 0.125f, 0.6f, 0.725243f, 0.551277f, 0.4f}};
    std::atomic<float> spoutExtraScale{0.0f};
    std::atomic<float> spoutOffset{0.0f};
    std::array<std::atomic<float>, kPartRowCount> lidDeltas{
        {0.0f, 1.6f, 0.0f, 0.4f, 0.8f, 2.6f, 2.6f}};
    std::atomic<float> heightScale{1.0f};
    std::atomic<int32_t> handleMoveTop{5};
    std::atomic<int32_t> handleMoveBase{9};
    std::atomic<int32_t> spoutMove{12};
    std::atomic<bool> showOriginal{false};
    std::atomic<bool> verifyContinuity{false};
    std::atomic<int32_t> verifyClass{2};
    std::atomic<bool> showControlPoints{true};

    TeapotProperties() = default;
    TeapotProperties(const TeapotProperties&) = delete;
    TeapotProperties& operator=(const TeapotProperties&) = delete;

    // The shared record, created with the defaults on the first call; never null.
    static std::shared_ptr<TeapotProperties> instance();

    // Replaces every field with the other record's, one atomic load and store per value.
    void copyFrom(const TeapotProperties& other);

    // Calls visit(name, member) for every field in declaration order, with the field's name as
    // written above and a pointer to the member; a field added to the record is added here.
    template <typename Visitor>
    static void forEachField(Visitor&& visit)
    {
        visit("continuityClass", &TeapotProperties::continuityClass);
        visit("constructionMode", &TeapotProperties::constructionMode);
        visit("bodyDeltas", &TeapotProperties::bodyDeltas);
        visit("handleDeltas", &TeapotProperties::handleDeltas);
        visit("handleExtraScale", &TeapotProperties::handleExtraScale);
        visit("handleTopOffset", &TeapotProperties::handleTopOffset);
        visit("handleBaseOffset", &TeapotProperties::handleBaseOffset);
        visit("spoutDeltas", &TeapotProperties::spoutDeltas);
        visit("spoutExtraScale", &TeapotProperties::spoutExtraScale);
        visit("spoutOffset", &TeapotProperties::spoutOffset);
        visit("lidDeltas", &TeapotProperties::lidDeltas);
        visit("heightScale", &TeapotProperties::heightScale);
        visit("handleMoveTop", &TeapotProperties::handleMoveTop);
        visit("handleMoveBase", &TeapotProperties::handleMoveBase);
        visit("spoutMove", &TeapotProperties::spoutMove);
        visit("showOriginal", &TeapotProperties::showOriginal);
        visit("verifyContinuity", &TeapotProperties::verifyContinuity);
        visit("verifyClass", &TeapotProperties::verifyClass);
        visit("showControlPoints", &TeapotProperties::showControlPoints);
    }
};
