/*
 * Checks the handle holder with made-up handles and destroy functions that only take notes, so no
 * Vulkan driver is needed. The destroy functions append to one shared list, and the tests read its
 * length, order and contents to learn which object went, through which function and with which
 * owner. The fixture empties that list before a test starts and supplies the device holder that
 * buffer holders are bound to. The last test compares the live count kept for the buffer type
 * instead.
 */
#include "render/VulkanHandle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// One recorded destroy. A device is noted as its own owner with a null object, so devices and
// buffers share one list and their relative order can be checked.
struct DestroyCall {
    std::string function;
    VkDevice owner;
    VkBuffer object;
};

// Global because the destroy functions are plain function pointers and can carry no state of their
// own.
std::vector<DestroyCall> calls;

// Makes a recognisable non-null handle that is only compared, never used. The cast needs a handle
// type that is a pointer, which VkBuffer is on 64-bit platforms.
template <typename T>
T fake(std::uintptr_t value)
{
    return reinterpret_cast<T>(value);
}

// Differs from destroyBufferB only in the letter it records, which tells a test which of two bound
// functions ran.
void destroyBufferA(VkDevice owner, VkBuffer buffer, const VkAllocationCallbacks*)
{
    calls.push_back({"A", owner, buffer});
}

void destroyBufferB(VkDevice owner, VkBuffer buffer, const VkAllocationCallbacks*)
{
    calls.push_back({"B", owner, buffer});
}

void destroyDevice(VkDevice device, const VkAllocationCallbacks*)
{
    calls.push_back({"device", device, VK_NULL_HANDLE});
}

// Stands in for an entry point that the loader fills in only after the holder was bound.
PFN_vkDestroyBuffer laterLoaded = nullptr;

class VulkanHandleTest : public testing::Test {
protected:
    void SetUp() override { calls.clear(); }

    // The owner holder that form-3 holders read when they destroy.
    VulkanHandle<VkDevice> device{&destroyDevice};
};

TEST_F(VulkanHandleTest, BindingAgainDestroysWithTheFunctionTheObjectWasMadeFor)
{
    device.reset(fake<VkDevice>(0x100));
    VulkanHandle<VkBuffer> buffer(device, &destroyBufferA);
    *buffer.replace() = fake<VkBuffer>(0x1);

    // Object 0x1 was made while A was bound, so binding B must first destroy it through A and
    // leave the holder empty.
    buffer.bind(device, &destroyBufferB);
    // ASSERT ends the test on a wrong count, so that the indexing below cannot read past the end
    // of the list.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, "A");
    EXPECT_EQ(calls[0].object, fake<VkBuffer>(0x1));
    EXPECT_EQ(buffer.get(), VK_NULL_HANDLE);

    *buffer.replace() = fake<VkBuffer>(0x2);
    buffer.bind(device, &destroyBufferA);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].function, "B");
}

TEST_F(VulkanHandleTest, DestroysWithTheOwnersHandleAtThatMoment)
{
    device.reset(fake<VkDevice>(0x100));
    {
        // The holder refers to the device holder, not to a copy of its value: the change to 0x200
        // below is seen when the buffer is destroyed at the closing brace.
        VulkanHandle<VkBuffer> buffer(device, &destroyBufferA);
        *buffer.replace() = fake<VkBuffer>(0x1);
        device.reset(fake<VkDevice>(0x200)); // destroys device 0x100
    }
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].function, "device");
    EXPECT_EQ(calls[1].function, "A");
    EXPECT_EQ(calls[1].owner, fake<VkDevice>(0x200));
}

TEST_F(VulkanHandleTest, ReplaceAndResetDestroyOnlyWhatTheyMust)
{
    // The device holder stays empty in this test, yet destroys are recorded: a null owner does not
    // stop them.
    VulkanHandle<VkBuffer> buffer(device, &destroyBufferA);
    *buffer.replace() = fake<VkBuffer>(0x1); // empty: nothing destroyed
    EXPECT_TRUE(calls.empty());

    buffer.reset(fake<VkBuffer>(0x1)); // same handle: kept
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(buffer.get(), fake<VkBuffer>(0x1));

    buffer.reset(fake<VkBuffer>(0x2));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].object, fake<VkBuffer>(0x1));

    // replace() destroys 0x2 before it hands out the slot, so a create call can write there
    // without losing an object.
    VkBuffer* slot = buffer.replace();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].object, fake<VkBuffer>(0x2));
    EXPECT_EQ(*slot, VK_NULL_HANDLE);
}

TEST_F(VulkanHandleTest, UnboundHolderCallsNothing)
{
    {
        // Built without owner or function, so there is nothing to call when 0x1 is dropped at the
        // end of the scope.
        VulkanHandle<VkBuffer> buffer;
        *buffer.replace() = fake<VkBuffer>(0x1);
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(VulkanHandleTest, EntryPointIsReadWhenDestroying)
{
    // The variable outlives the test, so a repeated run in the same process would otherwise start
    // with B already set.
    laterLoaded = nullptr;
    {
        // Binds the address of the pointer, not its value, which is still null here.
        VulkanHandle<VkBuffer> buffer(device, &laterLoaded);
        *buffer.replace() = fake<VkBuffer>(0x1);
        laterLoaded = &destroyBufferB;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, "B");
}

// A copy would share the object (destroyed twice) or lose it: the compiler refuses both.
static_assert(!std::is_copy_constructible_v<VulkanHandle<VkBuffer>>);
static_assert(!std::is_copy_assignable_v<VulkanHandle<VkBuffer>>);
// Moves that cannot throw let std::vector grow without the risk of stopping halfway with some
// holders already moved.
static_assert(std::is_nothrow_move_constructible_v<VulkanHandle<VkBuffer>>);
static_assert(std::is_nothrow_move_assignable_v<VulkanHandle<VkBuffer>>);

TEST_F(VulkanHandleTest, MovingHandsTheObjectOverAndMoveAssignmentDestroysTheTargetsOwn)
{
    VulkanHandle<VkBuffer> source(device, &destroyBufferA);
    *source.replace() = fake<VkBuffer>(0x1);
    VulkanHandle<VkBuffer> target(device, &destroyBufferB);
    *target.replace() = fake<VkBuffer>(0x2);

    // 0x1 changes holder without a call; only the target's own 0x2 is destroyed, through the
    // target's old function B.
    target = std::move(source);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, "B");
    EXPECT_EQ(calls[0].object, fake<VkBuffer>(0x2));
    EXPECT_EQ(source.get(), VK_NULL_HANDLE);
    EXPECT_EQ(target.get(), fake<VkBuffer>(0x1));

    // The moved-from holder is still bound and usable.
    *source.replace() = fake<VkBuffer>(0x3);
    source.reset(VK_NULL_HANDLE);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].function, "A");
    EXPECT_EQ(calls[1].object, fake<VkBuffer>(0x3));
}

TEST_F(VulkanHandleTest, ListsGrowWithUnboundHoldersMoveOnReallocationAndShrinkByDestroying)
{
    std::vector<VulkanHandle<VkBuffer>> list(2);
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].bind(device, &destroyBufferA);
        *list[i].replace() = fake<VkBuffer>(0x1 + i);
    }

    list.resize(5); // reallocation moves the held objects
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(list[0].get(), fake<VkBuffer>(0x1));
    EXPECT_EQ(list[1].get(), fake<VkBuffer>(0x2));
    EXPECT_EQ(list[4].get(), VK_NULL_HANDLE);
    list[4].bind(device, &destroyBufferB);
    *list[4].replace() = fake<VkBuffer>(0x5);

    // Drops elements 1 to 4. Elements 2 and 3 were never bound or filled, so only 0x2 and 0x5 are
    // recorded.
    list.resize(1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].object, fake<VkBuffer>(0x2));
    EXPECT_EQ(calls[1].object, fake<VkBuffer>(0x5));
    EXPECT_EQ(calls[1].function, "B");
}

TEST_F(VulkanHandleTest, LiveCountFollowsHeldObjects)
{
    // The count spans the process, so the test compares with the value at its start rather than
    // with zero.
    const std::ptrdiff_t before = VulkanHandle<VkBuffer>::live();
    {
        VulkanHandle<VkBuffer> buffer(device, &destroyBufferA);
        *buffer.replace() = fake<VkBuffer>(0x1);
        // The handle was written through a raw pointer, without a call to the holder, and must be
        // counted all the same.
        EXPECT_EQ(VulkanHandle<VkBuffer>::live(), before + 1);
        *buffer.replace() = fake<VkBuffer>(0x2);
        EXPECT_EQ(VulkanHandle<VkBuffer>::live(), before + 1);
        VulkanHandle<VkBuffer> moved(std::move(buffer));
        EXPECT_EQ(VulkanHandle<VkBuffer>::live(), before + 1);
        buffer.replace(); // a failed creation leaves the slot empty: nothing counted
        EXPECT_EQ(VulkanHandle<VkBuffer>::live(), before + 1);
    }
    EXPECT_EQ(VulkanHandle<VkBuffer>::live(), before);
}

} // namespace
