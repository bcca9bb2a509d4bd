# Tests that need a window or Vulkan: each test case runs in its own process under a fresh Xvfb
# server, on Mesa's software Vulkan driver, with the Khronos validation layer on. The test main of
# tests/support fails a test on any validation message, and the ValidationProbe test they all
# require proves that the layer really reports. Labelled `gui`; tests without a display are `unit`.
find_program(XVFB Xvfb REQUIRED)
set(KW_LAVAPIPE_ICD /usr/share/vulkan/icd.d/lvp_icd.x86_64.json)
# Listing a test executable's cases starts an X server for it too; on a busy machine that takes
# longer than the five seconds ctest allows by default, and a timed-out listing fails the whole run.
set(KW_GUI_DISCOVERY_TIMEOUT 120)

function(kw_add_gui_test target)
    set_target_properties(${target} PROPERTIES
        CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/cmake/run-with-xvfb.sh")
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT ${KW_GUI_DISCOVERY_TIMEOUT}
        WORKING_DIRECTORY ${KW_RUN_DIR}
        PROPERTIES
            TIMEOUT 300
            LABELS gui
            FIXTURES_REQUIRED kw_validation
            ENVIRONMENT "VK_ICD_FILENAMES=${KW_LAVAPIPE_ICD};VK_INSTANCE_LAYERS=VK_LAYER_KHRONOS_validation;${KW_SANITIZER_ENVIRONMENT}")
endfunction()

# Tests on plain data: no display, no Vulkan device. `ctest -L unit` runs them alone, in seconds;
# the target unit_tests builds only what they run.
add_custom_target(unit_tests)
function(kw_add_unit_test target)
    add_dependencies(unit_tests ${target})
    gtest_discover_tests(${target} PROPERTIES LABELS unit ENVIRONMENT "${KW_SANITIZER_ENVIRONMENT}")
endfunction()
