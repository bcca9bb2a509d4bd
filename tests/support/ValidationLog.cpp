#include "tests/support/ValidationLog.h"

#include "tests/support/TextFile.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr const char* kLavapipeIcd = "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";
constexpr const char* kValidationLayer = "VK_LAYER_KHRONOS_validation";

constexpr const char* kSettingsDirectoryVariable = "VK_LAYER_SETTINGS_PATH";
constexpr const char* kLogName = "/validation.log";

void writeSettings(const std::string& directory, bool synchronisation)
{
    std::ofstream settings(directory + "/vk_layer_settings.txt", std::ios::trunc);
    settings << "khronos_validation.debug_action = VK_DBG_LAYER_ACTION_LOG_MSG\n"
             << "khronos_validation.report_flags = error,warn,perf\n"
             << "khronos_validation.log_filename = " << directory << kLogName << "\n"
             << "khronos_validation.enable_message_limit = false\n";
    if (synchronisation) {
        // Hazards between frames in flight, uploads and presentation are reported too.
        settings << "khronos_validation.enables = VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT\n";
    }
}

} // namespace

std::string makeTemporaryDirectory()
{
    std::string pattern = "/tmp/kettlewright-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    return buffer.data();
}

ValidationLog::ValidationLog(const std::string& directory) : directory(directory), logPath(directory + kLogName)
{
    writeSettings(directory, true);
    std::ofstream(logPath, std::ios::trunc).flush();
}

void ValidationLog::applyToThisProcess() const
{
    setenv(kSettingsDirectoryVariable, directory.c_str(), 1);
    setenv("VK_INSTANCE_LAYERS", kValidationLayer, 1);
    setenv("VK_ICD_FILENAMES", kLavapipeIcd, 1);
    setenv("VK_LAYER_DUPLICATE_MESSAGE_LIMIT", "1000000", 1);
}

void ValidationLog::leaveSynchronisationUnchecked()
{
    const char* directory = std::getenv(kSettingsDirectoryVariable);
    if (directory == nullptr) {
        throw std::runtime_error("the validation settings are not in place yet");
    }
    writeSettings(directory, false);
}

std::string ValidationLog::contents() const
{
    return readText(logPath);
}
