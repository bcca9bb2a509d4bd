/*
 * Checks the choices behind picking a GPU, its queue families and its memory types. The functions
 * under test are static members of VulkanDevice fed with hand-built structs and score lists, so
 * nothing here creates an instance or needs a GPU. scoreDevice turns traits into a number and
 * chooseDevice turns a list of such numbers into an index, with 0 meaning unusable on both sides.
 * The queue family and memory type tests are independent of that pair.
 */
#include "render/VulkanDevice.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Meets every requirement, so the score depends on the two arguments alone and a test can then
// withdraw a single requirement.
DeviceTraits suitable(VkPhysicalDeviceType type, uint32_t maxImageDimension2D)
{
    DeviceTraits traits;
    traits.geometryShader = true;
    traits.queueFamiliesComplete = true;
    traits.extensionsSupported = true;
    traits.swapchainAdequate = true;
    traits.type = type;
    traits.maxImageDimension2D = maxImageDimension2D;
    return traits;
}

TEST(DeviceDecisions, ScoreIsDiscreteBonusPlusMaxImageDimension)
{
    // The discrete bonus is 1000: 8192 + 1000 = 9192. The other types score their bare image
    // limit, a CPU device included.
    EXPECT_EQ(VulkanDevice::scoreDevice(suitable(VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU, 8192)), 9192);
    EXPECT_EQ(VulkanDevice::scoreDevice(suitable(VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU, 8192)), 8192);
    EXPECT_EQ(VulkanDevice::scoreDevice(suitable(VK_PHYSICAL_DEVICE_TYPE_CPU, 16384)), 16384);
    // A discrete card beats an integrated one whose limit is up to 999 larger.
    EXPECT_GT(VulkanDevice::scoreDevice(suitable(VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU, 4096)),
              VulkanDevice::scoreDevice(suitable(VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU, 4096 + 999)));
}

TEST(DeviceDecisions, AnyMissingRequirementScoresZero)
{
    // Pointers to members let one loop clear each flag in turn. A new requirement needs an entry
    // here and a true in suitable().
    bool DeviceTraits::*requirements[] = {&DeviceTraits::geometryShader, &DeviceTraits::queueFamiliesComplete,
                                          &DeviceTraits::extensionsSupported, &DeviceTraits::swapchainAdequate};
    for (bool DeviceTraits::*requirement : requirements) {
        // Fresh traits on each pass keep exactly one requirement missing. Complete, this device
        // would score 17384, so the 0 shows that neither bonus nor limit makes up for a missing
        // flag.
        DeviceTraits traits = suitable(VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU, 16384);
        traits.*requirement = false;
        EXPECT_EQ(VulkanDevice::scoreDevice(traits), 0);
    }
}

TEST(DeviceDecisions, BestScoreWinsAndTheLastEnumeratedBreaksTies)
{
    EXPECT_EQ(VulkanDevice::chooseDevice({100, 300, 200}), 1u);
    // Indices 0 and 2 tie at 300 and the later one wins.
    EXPECT_EQ(VulkanDevice::chooseDevice({300, 100, 300, 200}), 2u);
    EXPECT_EQ(VulkanDevice::chooseDevice({5}), 0u);
}

TEST(DeviceDecisions, NoScoringDeviceIsAnError)
{
    // A list holding nothing but zeros fails in the same way as an empty one.
    for (const std::vector<int>& scores : {std::vector<int>{0}, std::vector<int>{0, 0}, std::vector<int>{}}) {
        try {
            VulkanDevice::chooseDevice(scores);
            FAIL() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Failed to find a suitable GPU!");
        }
    }
}

TEST(DeviceDecisions, QueueFamilyWalk)
{
    const auto family = [](VkQueueFlags flags, uint32_t count = 1) {
        VkQueueFamilyProperties properties{};
        properties.queueFlags = flags;
        properties.queueCount = count;
        return properties;
    };
    // Graphics without presentation, then both: both indices become 1.
    QueueFamilyPair pair = VulkanDevice::walkQueueFamilies(
        {family(VK_QUEUE_GRAPHICS_BIT), family(VK_QUEUE_GRAPHICS_BIT)}, [](uint32_t i) { return i == 1; });
    // While no family can present, a later graphics family replaces the earlier one, so the walk
    // ends on a single family that does both.
    EXPECT_EQ(pair.graphicsFamily, 1);
    EXPECT_EQ(pair.presentFamily, 1);

    // The walk stops at the first index where both are known.
    pair = VulkanDevice::walkQueueFamilies({family(VK_QUEUE_GRAPHICS_BIT), family(VK_QUEUE_GRAPHICS_BIT)},
                                           [](uint32_t) { return true; });
    // Going on to family 1 would have replaced both indices with 1.
    EXPECT_EQ(pair.graphicsFamily, 0);
    EXPECT_EQ(pair.presentFamily, 0);

    // Present-only family after a graphics family; a family without queues counts for nothing.
    pair = VulkanDevice::walkQueueFamilies(
        {family(VK_QUEUE_GRAPHICS_BIT, 0), family(VK_QUEUE_GRAPHICS_BIT), family(VK_QUEUE_TRANSFER_BIT)},
        [](uint32_t i) { return i != 1; });
    // Family 0 has the graphics bit and may present, but its queue count of 0 rules it out for
    // both roles. Family 1 cannot present, so that role falls to the transfer family.
    EXPECT_EQ(pair.graphicsFamily, 1);
    EXPECT_EQ(pair.presentFamily, 2);

    // Presentation alone is not enough. The incomplete pair is returned, not thrown, so the caller
    // has to ask bothFound().
    pair = VulkanDevice::walkQueueFamilies({family(VK_QUEUE_COMPUTE_BIT)}, [](uint32_t) { return true; });
    EXPECT_FALSE(pair.bothFound());
}

TEST(DeviceDecisions, MemoryTypeIsTheLowestMatchingIndex)
{
    VkPhysicalDeviceMemoryProperties memory{};
    memory.memoryTypeCount = 4;
    memory.memoryTypes[0].propertyFlags = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
    memory.memoryTypes[1].propertyFlags = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT |
                                          VK_MEMORY_PROPERTY_HOST_CACHED_BIT;
    memory.memoryTypes[2].propertyFlags = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    memory.memoryTypes[3].propertyFlags = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
    const VkMemoryPropertyFlags hostVisible = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;

    // Bit i of the mask admits type i, and the wanted flags need only be a subset of the type's
    // flags, so the extra cached bit of type 1 does no harm.
    EXPECT_EQ(VulkanDevice::findMemoryTypeIn(memory, 0b1111, hostVisible), 1u); // not the closer match 2
    EXPECT_EQ(VulkanDevice::findMemoryTypeIn(memory, 0b0100, hostVisible), 2u);
    // The mask excludes type 0, which is device local too, so the search goes on to 3.
    EXPECT_EQ(VulkanDevice::findMemoryTypeIn(memory, 0b1110, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT), 3u);
    try {
        // The only type admitted is 0, which the host cannot see.
        VulkanDevice::findMemoryTypeIn(memory, 0b0001, hostVisible);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "failed to find suitable memory type!");
    }
}

} // namespace
