#pragma once

#include "render/VulkanLoader.h"

#include <cstddef>
#include <functional>
#include <utility>

// Owning holder of one Vulkan handle and the function that destroys it. The object is destroyed
// when the holder is bound again, replaced, reset to another handle or itself destroyed.
template <typename T>
class VulkanHandle {
public:
    using DestroyFunction = std::function<void(T)>;

    // Unbound: destroying does nothing until a destroy function is bound.
    VulkanHandle() : destroyFunction([](T) {}) {}

    // Owned by nobody: instance and device. A destroy function is given either directly or as the
    // address of an entry point that the loader fills in at run time (read when destroying).
    template <typename DestroyArg>
    explicit VulkanHandle(DestroyArg destroy)
    {
        bindFunction(destroy);
    }

    // Owned by an instance or a device: the owner's handle is read when the object is destroyed.
    template <typename Owner, typename DestroyArg>
    VulkanHandle(const VulkanHandle<Owner>& owner, DestroyArg destroy)
    {
        bindFunction(owner, destroy);
    }

    // One owner per object: a copy would either share it or (as an empty copy) lose it.
    VulkanHandle(const VulkanHandle&) = delete;
    VulkanHandle& operator=(const VulkanHandle&) = delete;

    // The moved-from holder stays bound, empty and usable.
    VulkanHandle(VulkanHandle&& other) noexcept
        : handle(std::exchange(other.handle, T(VK_NULL_HANDLE))), destroyFunction(other.destroyFunction)
    {
    }

    VulkanHandle& operator=(VulkanHandle&& other) noexcept
    {
        if (this != &other) {
            destroy();
            handle = std::exchange(other.handle, T(VK_NULL_HANDLE));
            destroyFunction = other.destroyFunction;
        }
        return *this;
    }

    ~VulkanHandle() { destroy(); }

    T get() const { return handle; }
    operator T() const { return handle; }

    // Destroys the held object and returns the empty slot for a vkCreate... call to write into.
    // The returned slot counts the new object as live once the call has written it.
    class Slot {
    public:
        explicit Slot(VulkanHandle& holder) : holder(holder) {}
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot()
        {
            if (holder.handle != T(VK_NULL_HANDLE)) {
                ++liveCount;
            }
        }
        operator T*() const { return &holder.handle; }

    private:
        VulkanHandle& holder;
    };

    Slot replace()
    {
        destroy();
        return Slot(*this);
    }

    // Holds a new handle made before the old one may go (the swapchain is made from its predecessor).
    void reset(T newHandle)
    {
        if (newHandle == handle) {
            return;
        }
        destroy();
        handle = newHandle;
        if (handle != T(VK_NULL_HANDLE)) {
            ++liveCount;
        }
    }

    // Destroys the held object with the function it was made for, then installs the new one.
    template <typename DestroyArg>
    void bind(DestroyArg destroy)
    {
        this->destroy();
        bindFunction(destroy);
    }

    template <typename Owner, typename DestroyArg>
    void bind(const VulkanHandle<Owner>& owner, DestroyArg destroy)
    {
        this->destroy();
        bindFunction(owner, destroy);
    }

    // Objects of this type held by any holder right now: lets leak checks count what the
    // driver's own tracking reports only at device destruction, which never happens here.
    static std::ptrdiff_t live() { return liveCount; }

private:
    void destroy()
    {
        if (handle != T(VK_NULL_HANDLE)) {
            destroyFunction(handle);
            handle = T(VK_NULL_HANDLE);
            --liveCount;
        }
    }

    using Destroy = void (*)(T, const VkAllocationCallbacks*);
    template <typename Owner>
    using OwnedDestroy = void (*)(Owner, T, const VkAllocationCallbacks*);

    void bindFunction(Destroy destroy)
    {
        destroyFunction = [destroy](T object) { destroy(object, nullptr); };
    }

    void bindFunction(const Destroy* entryPoint)
    {
        destroyFunction = [entryPoint](T object) { (*entryPoint)(object, nullptr); };
    }

    template <typename Owner>
    void bindFunction(const VulkanHandle<Owner>& owner, OwnedDestroy<Owner> destroy)
    {
        const VulkanHandle<Owner>* ownerHolder = &owner;
        destroyFunction = [ownerHolder, destroy](T object) { destroy(ownerHolder->get(), object, nullptr); };
    }

    template <typename Owner>
    void bindFunction(const VulkanHandle<Owner>& owner, const OwnedDestroy<Owner>* entryPoint)
    {
        const VulkanHandle<Owner>* ownerHolder = &owner;
        destroyFunction = [ownerHolder, entryPoint](T object) { (*entryPoint)(ownerHolder->get(), object, nullptr); };
    }

    T handle = T(VK_NULL_HANDLE);
    DestroyFunction destroyFunction;

    static inline std::ptrdiff_t liveCount = 0;
};
