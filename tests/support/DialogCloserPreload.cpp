// Preloaded into the program by tests (LD_PRELOAD): answers its message boxes and writes each one
// to standard error as "kw-dialog: <title>|<text>", a line break in the text written as backslash-n.
// With KW_HIDE_VULKAN_LOADER set it also makes the Vulkan loader library look absent.
#include "tests/support/DialogCloser.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

extern "C" void* dlopen(const char* file, int mode)
{
    if (file != nullptr && std::getenv("KW_HIDE_VULKAN_LOADER") != nullptr && std::strstr(file, "libvulkan") != nullptr) {
        return nullptr;
    }
    using Dlopen = void* (*)(const char*, int);
    static const auto realDlopen = reinterpret_cast<Dlopen>(dlsym(RTLD_NEXT, "dlopen"));
    return realDlopen(file, mode);
}

namespace {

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

} // namespace
