/*
 * Prepares a directory with the validation layer's settings and an empty log, and points the
 * process environment at it. The environment has to be applied before the Vulkan instance is
 * created, as the loader and layer read it then.
 */
#include "tests/support/ValidationLog.h"

#include "tests/support/TextFile.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr const char* kLavapipeIcd = "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";
constexpr const char* kValidationLayer = "VK_LAYER_KHRONOS_validation";

} // namespace

std::string makeTemporaryDirectory()
{
    std::string pattern = "/tmp/kettlewright-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable copy with its own
    // terminating null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    return buffer.data();
}

ValidationLog::ValidationLog(const std::string& directory) : directory(directory), logPath(directory + "/validation.log")
{
    std::ofstream settings(directory + "/vk_layer_settings.txt");
    settings << "khronos_validation.debug_action = VK_DBG_LAYER_ACTION_LOG_MSG\n"
             << "khronos_validation.report_flags = error,warn,perf\n"
             << "khronos_validation.log_filename = " << logPath << "\n"
             << "khronos_validation.enable_message_limit = false\n"
             // Hazards between frames in flight, uploads and presentation are reported too.
             << "khronos_validation.enables = VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT\n";
    // Creates the log, or empties an existing one, so that contents() starts from nothing.
    std::ofstream(logPath, std::ios::trunc).flush();
}

void ValidationLog::applyToThisProcess() const
{
    // The last argument, 1, replaces values inherited from the caller's environment.
    setenv("VK_LAYER_SETTINGS_PATH", directory.c_str(), 1);
    setenv("VK_INSTANCE_LAYERS", kValidationLayer, 1);
    setenv("VK_ICD_FILENAMES", kLavapipeIcd, 1);
    setenv("VK_LAYER_DUPLICATE_MESSAGE_LIMIT", "1000000", 1);
}

std::string ValidationLog::contents() const
{
    return readText(logPath);
}
