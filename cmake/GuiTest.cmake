# Tests that need a window or Vulkan: each test case runs in its own process under a fresh Xvfb
# server, on Mesa's software Vulkan driver, with the Khronos validation layer on. The test main of
# tests/support fails a test on any validation message, and the ValidationProbe test they all
# require proves that the layer really reports. Labelled `gui`; tests without a display are `unit`.
find_program(XVFB Xvfb REQUIRED)
set(KW_LAVAPIPE_ICD /usr/share/vulkan/icd.d/lvp_icd.x86_64.json)
# Listing a test executable's cases starts an X server for it too; on a busy machine that takes
# longer than the five seconds ctest allows by default, and a timed-out listing fails the whole run.
set(KW_GUI_DISCOVERY_TIMEOUT 120)

# gtest_discover_tests writes each word of its PROPERTIES on its own, so a list value (two labels, an
# environment of several entries) would keep only its first entry and shift every property after it.
# Such properties are set on the discovered tests afterwards instead, from a file that ctest reads
# after the one that discovers them. Arguments: property names, each followed by its value.
function(kw_set_discovered_test_properties target)
    set(properties "")
    math(EXPR last "${ARGC} - 2")
    foreach(at RANGE 1 ${last} 2)
        math(EXPR next "${at} + 1")
        string(APPEND properties " ${ARGV${at}} [==[${ARGV${next}}]==]")
    endforeach()
    set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake")
    file(WRITE "${file}" "if(${target}_TESTS)\n  set_tests_properties(\${${target}_TESTS} PROPERTIES${properties})\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
endfunction()

# Labels given after LABELS come on top of `gui`.
function(kw_add_gui_test target)
    cmake_parse_arguments(PARSE_ARGV 1 KW_GUI "" "" "LABELS")
    set(labels gui ${KW_GUI_LABELS})
    set(environment "VK_ICD_FILENAMES=${KW_LAVAPIPE_ICD}" VK_INSTANCE_LAYERS=VK_LAYER_KHRONOS_validation
                    ${KW_SANITIZER_ENVIRONMENT})
    set_target_properties(${target} PROPERTIES
        CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/cmake/run-with-xvfb.sh")
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT ${KW_GUI_DISCOVERY_TIMEOUT}
        WORKING_DIRECTORY ${KW_RUN_DIR}
        PROPERTIES
            TIMEOUT 300
            FIXTURES_REQUIRED kw_validation)
    kw_set_discovered_test_properties(${target} LABELS "${labels}" ENVIRONMENT "${environment}")
endfunction()

# Tests on plain data: no display, no Vulkan device. `ctest -L unit` runs them alone, in seconds;
# the target unit_tests builds only what they run.
add_custom_target(unit_tests)
function(kw_add_unit_test target)
    add_dependencies(unit_tests ${target})
    gtest_discover_tests(${target} PROPERTIES LABELS unit)
    if(KW_SANITIZER_ENVIRONMENT)
        kw_set_discovered_test_properties(${target} ENVIRONMENT "${KW_SANITIZER_ENVIRONMENT}")
    endif()
endfunction()
