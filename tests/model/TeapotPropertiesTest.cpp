#include <gtest/gtest.h>

#include <array>
#include <string>
#include <type_traits>

#include "model/TeapotProperties.h"

namespace {

template <typename T>
void expectAll(const T& values, std::initializer_list<typename std::decay_t<decltype(values[0])>::value_type> expected)
{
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

} // namespace
