/*
 * Checks the record of design values: its defaults, its one shared instance, and the field list
 * through which records are copied. The copy test fills, copies and compares by way of that list,
 * so a field absent from it would go unnoticed there. The layout test covers this by holding the
 * list against the record's place in memory, so the two tests depend on each other.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <type_traits>

#include "model/TeapotProperties.h"

namespace {

template <typename T, std::size_t N>
void expectAll(const std::array<std::atomic<T>, N>& values, std::initializer_list<T> expected)
{
    // A wrong count leaves this helper before the loop can index past the array; the calling test
    // goes on with its next field.
    ASSERT_EQ(values.size(), expected.size());
    std::size_t i = 0;
    for (auto value : expected) {
        EXPECT_EQ(values[i].load(), value) << "element " << i;
        ++i;
    }
}

TEST(TeapotProperties, DefaultRecord)
{
    const TeapotProperties properties;
    expectAll(properties.continuityClass, {0, 0, 0, 0});
    expectAll(properties.constructionMode, {0, 0, 0, 0});
    expectAll(properties.bodyDeltas, {2.8f, 2.675f, 2.875f, 3.0f, 3.5f, 4.0f, 4.0f, 4.0f, 3.0f, 3.0f});
    expectAll(properties.handleDeltas, {0.265779f, 0.30104f, 0.375f, 0.3f, 0.375f, 0.240117f, 0.203495f});
    expectAll(properties.spoutDeltas, {1.2454f, 0.781025f, 0.125f, 0.6f, 0.725243f, 0.551277f, 0.4f});
    expectAll(properties.lidDeltas, {0.0f, 1.6f, 0.0f, 0.4f, 0.8f, 2.6f, 2.6f});
    EXPECT_EQ(properties.handleExtraScale.load(), 0.0f);
    EXPECT_EQ(properties.handleTopOffset.load(), 0.2f);
    EXPECT_EQ(properties.handleBaseOffset.load(), 0.0f);
    EXPECT_EQ(properties.spoutExtraScale.load(), 0.0f);
    EXPECT_EQ(properties.spoutOffset.load(), 0.0f);
    EXPECT_EQ(properties.heightScale.load(), 1.0f);
    EXPECT_EQ(properties.handleMoveTop.load(), 5);
    EXPECT_EQ(properties.handleMoveBase.load(), 9);
    EXPECT_EQ(properties.spoutMove.load(), 12);
    EXPECT_FALSE(properties.showOriginal.load());
    EXPECT_FALSE(properties.verifyContinuity.load());
    EXPECT_EQ(properties.verifyClass.load(), 2);
    EXPECT_TRUE(properties.showControlPoints.load());
}

TEST(TeapotProperties, InstanceIsOneSharedObject)
{
    const auto first = TeapotProperties::instance();
    const auto second = TeapotProperties::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first.get(), second.get());
}

// Sets every value of a field to something no default has, distinct per field and element.
template <typename T>
void setDistinct(std::atomic<T>& field, int seed)
{
    // A bool cannot carry the seed as a number, so its parity decides: even stores true, odd
    // stores false.
    if constexpr (std::is_same_v<T, bool>) {
        field.store(seed % 2 == 0);
    } else {
        field.store(static_cast<T>(100 + seed));
    }
}

template <typename T, std::size_t N>
void setDistinct(std::array<std::atomic<T>, N>& field, int seed)
{
    for (std::size_t i = 0; i < N; ++i) {
        // The longest array has 10 elements, so steps of 16 keep array fields apart: seed 2 stores
        // 132 to 141, and seed 3 starts at 148.
        setDistinct(field[i], seed * 16 + static_cast<int>(i));
    }
}

template <typename T>
bool sameValues(const std::atomic<T>& a, const std::atomic<T>& b)
{
    return a.load() == b.load();
}

template <typename T, std::size_t N>
bool sameValues(const std::array<std::atomic<T>, N>& a, const std::array<std::atomic<T>, N>& b)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (a[i].load() != b[i].load()) {
            return false;
        }
    }
    return true;
}

// copyFrom and the properties file reader reach the record only through forEachField: every
// field of the record must be listed there, in declaration order and without gaps.
TEST(TeapotProperties, FieldListCoversTheWholeRecord)
{
    const TeapotProperties record;
    const char* const base = reinterpret_cast<const char*>(&record);
    std::size_t expectedOffset = 0;
    int count = 0;
    TeapotProperties::forEachField([&](const char* name, auto member) {
        const auto& field = record.*member;
        const std::size_t offset = static_cast<std::size_t>(reinterpret_cast<const char*>(&field) - base);
        const std::size_t alignment = alignof(std::remove_reference_t<decltype(field)>);
        // Rounds the end of the previous field up to this field's alignment: an end at 5 with
        // alignment 4 gives (5 + 3) / 4 * 4 = 8. A missing four-byte field between two others
        // would make the real offset 4 too large.
        const std::size_t aligned = (expectedOffset + alignment - 1) / alignment * alignment;
        EXPECT_EQ(offset, aligned) << name << " is not the field declared after the previous one";
        expectedOffset = offset + sizeof(field);
        ++count;
    });
    // Has to be raised together with the list when a field is added.
    EXPECT_EQ(count, 19);
    // What follows the last listed field may be padding, which is shorter than the record's
    // alignment.
    EXPECT_LT(sizeof(TeapotProperties) - expectedOffset, alignof(TeapotProperties)) << "fields after the last listed";
}

TEST(TeapotProperties, CopyFromReplacesEveryField)
{
    TeapotProperties source;
    int seed = 0;
    TeapotProperties::forEachField([&](const char*, auto member) { setDistinct(source.*member, ++seed); });

    TeapotProperties target;
    target.copyFrom(source);
    TeapotProperties::forEachField([&](const char* name, auto member) {
        EXPECT_TRUE(sameValues(target.*member, source.*member)) << name;
    });

    // Also copies in the other direction, defaults over a record full of different values.
    target.copyFrom(TeapotProperties{});
    EXPECT_EQ(target.heightScale.load(), 1.0f);
    EXPECT_TRUE(target.showControlPoints.load());
}

} // namespace
