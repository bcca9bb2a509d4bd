// Preloaded into the program by tests (LD_PRELOAD): answers its message boxes and writes each one
// to standard error as "kw-dialog: <title>|<text>", a line break in the text written as backslash-n.
// With KW_HIDE_VULKAN_LOADER set it also makes the Vulkan loader library look absent. At exit it
// writes "kw-validation: loaded" or "kw-validation: absent" when the program had loaded Vulkan.
#include "tests/support/DialogCloser.h"
#include "tests/support/ProgramRun.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

void* realDlopen(const char* file, int mode)
{
    using Dlopen = void* (*)(const char*, int);
    static const auto real = reinterpret_cast<Dlopen>(dlsym(RTLD_NEXT, "dlopen"));
    return real(file, mode);
}

} // namespace

extern "C" void* dlopen(const char* file, int mode)
{
    if (file != nullptr && std::getenv("KW_HIDE_VULKAN_LOADER") != nullptr && std::strstr(file, "libvulkan") != nullptr) {
        return nullptr;
    }
    return realDlopen(file, mode);
}

namespace {

constexpr const char* kVulkanLoader = "libvulkan.so.1";
constexpr const char* kValidationLayerLibrary = "libVkLayer_khronos_validation.so";

[[gnu::constructor]] void startClosingDialogs()
{
    DialogCloser::start([](const std::string& title, const std::string& text) {
        std::string oneLine;
        for (char c : text) {
            oneLine += c == '\n' ? std::string("\\n") : std::string(1, c);
        }
        std::cerr << "kw-dialog: " << title << "|" << oneLine << std::endl;
    });
}

// A program that loaded Vulkan tells whether the validation layer came with it, so that a run
// without the layer cannot pass as a run without validation messages.
[[gnu::destructor]] void reportValidationLayer()
{
    if (realDlopen(kVulkanLoader, RTLD_NOW | RTLD_NOLOAD) == nullptr) {
        return;
    }
    const bool loaded = realDlopen(kValidationLayerLibrary, RTLD_NOW | RTLD_NOLOAD) != nullptr;
    const std::string line = std::string(kValidationReport) + (loaded ? "loaded" : "absent") + "\n";
    // Written directly: the streams may already be gone this late.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
}

} // namespace
