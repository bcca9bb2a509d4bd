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

    // Everything logged so far.
    std::string contents() const;

    std::string directory;
    std::string logPath;
};

// A fresh, empty temporary directory.
std::string makeTemporaryDirectory();
