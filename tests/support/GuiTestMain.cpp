// Test main for tests on the real window system and Vulkan stack: validation on, and any message
// it reports, or Vulkan used without it, fails the test that was running.
#include "tests/support/ValidationLog.h"

#include <dlfcn.h>
#include <gdk/gdk.h>
#include <gtest/gtest.h>


namespace {

constexpr const char* kVulkanLoader = "libvulkan.so.1";
constexpr const char* kValidationLayerLibrary = "libVkLayer_khronos_validation.so";

class ValidationListener : public testing::EmptyTestEventListener {
public:
    explicit ValidationListener(const ValidationLog& log) : log(log) {}

    void OnTestEnd(const testing::TestInfo&) override { check(); }
    void OnTestProgramEnd(const testing::UnitTest&) override { check(); }

private:
    // Reported after the test body, the failure still fails the run (and so the ctest entry).
    void check()
    {
        // A test that loaded Vulkan must have loaded the layer with it; that its messages reach the
        // log is proven once per run by the ValidationProbe test all these tests require.
        if (dlopen(kVulkanLoader, RTLD_NOW | RTLD_NOLOAD) != nullptr &&
            dlopen(kValidationLayerLibrary, RTLD_NOW | RTLD_NOLOAD) == nullptr && !layerMissReported) {
            ADD_FAILURE() << "Vulkan ran without the validation layer";
            layerMissReported = true;
        }
        const std::string messages = log.contents();
        if (messages.size() > reported) {
            ADD_FAILURE() << "validation layer reported:\n" << messages.substr(reported);
            reported = messages.size();
        }
    }

    const ValidationLog& log;
    std::size_t reported = 0;
    bool layerMissReported = false;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    static const ValidationLog log(makeTemporaryDirectory());
    log.applyToThisProcess();

    gdk_set_allowed_backends("x11");
    testing::UnitTest::GetInstance()->listeners().Append(new ValidationListener(log));
    return RUN_ALL_TESTS();
}
