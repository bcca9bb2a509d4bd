// Test main for tests on the real window system and Vulkan stack: validation on (and proven to be
// on before any test runs), and any message it reports fails the test that was running.
#include "tests/support/ValidationLog.h"
#include "tests/support/ValidationProbe.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

class ValidationListener : public testing::EmptyTestEventListener {
public:
    // Messages already in the log (the probe's) are not the tests'.
    explicit ValidationListener(const ValidationLog& log) : log(log), reported(log.contents().size()) {}

    void OnTestEnd(const testing::TestInfo&) override { check(); }
    void OnTestProgramEnd(const testing::UnitTest&) override { check(); }

private:
    // Reported after the test body, the failure still fails the run (and so the ctest entry).
    void check()
    {
        const std::string messages = log.contents();
        if (messages.size() > reported) {
            ADD_FAILURE() << "validation layer reported:\n" << messages.substr(reported);
            reported = messages.size();
        }
    }

    const ValidationLog& log;
    std::size_t reported;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    static const ValidationLog log(makeTemporaryDirectory());
    log.applyToThisProcess();
    // Listing the tests (ctest's discovery) runs none, so it needs no validation.
    if (!testing::GTEST_FLAG(list_tests)) {
        const std::string missing = ValidationProbe::check(log);
        if (!missing.empty()) {
            std::cerr << "validation is not working: " << missing << std::endl;
            return 1;
        }
    }
    gdk_set_allowed_backends("x11");
    testing::UnitTest::GetInstance()->listeners().Append(new ValidationListener(log));
    return RUN_ALL_TESTS();
}
