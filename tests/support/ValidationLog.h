#pragma once

#include <string>

// Where the validation layer writes its messages for this process: a settings file in a fresh
// temporary directory routes warnings and errors (duplicates included) into one log file.
class ValidationLog {
public:
    // The directory holding vk_layer_settings.txt (for VK_LAYER_SETTINGS_PATH) and the log.
    explicit ValidationLog(const std::string& directory);

    // Points this process's Vulkan loader and layer at the settings, lavapipe and the layer.
    void applyToThisProcess() const;

    // Rewrites this process's settings without synchronisation validation, before Vulkan is first
    // used: its hazard history keeps every access to memory since freed, so it grows with each
    // upload and swapchain rebuild, which a memory soak would measure instead of the program.
    static void leaveSynchronisationUnchecked();

    // Everything logged so far.
    std::string contents() const;

    std::string directory;
    std::string logPath;
};

// A fresh, empty temporary directory.
std::string makeTemporaryDirectory();
