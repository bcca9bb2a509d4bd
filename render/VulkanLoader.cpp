/*
 * Defines the Vulkan function pointers and fills them in two steps: open loads the library, takes
 * vkGetInstanceProcAddr from it and uses that for the global functions, and loadInstanceFunctions
 * fetches the rest once an instance exists.
 */
#include "render/VulkanLoader.h"

#include "render/VulkanCheck.h"

#include <dlfcn.h>

PFN_vkGetInstanceProcAddr vkGetInstanceProcAddr = nullptr;
#define KW_DEFINE_VULKAN_FUNCTION(name) PFN_##name name = nullptr;
KW_VULKAN_GLOBAL_FUNCTIONS(KW_DEFINE_VULKAN_FUNCTION)
KW_VULKAN_INSTANCE_FUNCTIONS(KW_DEFINE_VULKAN_FUNCTION)
#undef KW_DEFINE_VULKAN_FUNCTION

bool VulkanLoader::open()
{
    if (vkGetInstanceProcAddr != nullptr) {
        return true;
    }
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps
    // the library's vk names out of lookups by libraries loaded later.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    vkGetInstanceProcAddr = reinterpret_cast<PFN_vkGetInstanceProcAddr>(dlsym(library, "vkGetInstanceProcAddr"));
    if (vkGetInstanceProcAddr == nullptr) {
        dlclose(library);
        return false;
    }
// For vkCreateInstance, #name gives the string to look up and PFN_##name the type to cast to.
// Global functions are asked for with a null instance.
#define KW_LOAD_GLOBAL_FUNCTION(name)                                                     \
    name = reinterpret_cast<PFN_##name>(vkGetInstanceProcAddr(VK_NULL_HANDLE, #name)); \
    checkEntryPoint(reinterpret_cast<const void*>(name), #name);
    KW_VULKAN_GLOBAL_FUNCTIONS(KW_LOAD_GLOBAL_FUNCTION)
#undef KW_LOAD_GLOBAL_FUNCTION
    return true;
}

void VulkanLoader::loadInstanceFunctions(VkInstance instance)
{
#define KW_LOAD_INSTANCE_FUNCTION(name)                                             \
    name = reinterpret_cast<PFN_##name>(vkGetInstanceProcAddr(instance, #name)); \
    checkEntryPoint(reinterpret_cast<const void*>(name), #name);
    KW_VULKAN_INSTANCE_FUNCTIONS(KW_LOAD_INSTANCE_FUNCTION)
#undef KW_LOAD_INSTANCE_FUNCTION
}
