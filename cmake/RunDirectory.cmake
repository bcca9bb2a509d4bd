# The run directory: the program, its compiled shaders and its texture, found by relative path
# from there (and where File, Save writes Teapot.dae).
set(KW_RUN_DIR ${CMAKE_BINARY_DIR}/run)

find_program(GLSLC glslc REQUIRED)

set(KW_SHADER_OUTPUTS)
foreach(shader Triangle Shading Handle Line)
    foreach(stage vert frag)
        set(source ${CMAKE_SOURCE_DIR}/Shaders/${shader}.${stage})
        set(output ${KW_RUN_DIR}/Shaders/${shader}-${stage}.spv)
        add_custom_command(
            OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${KW_RUN_DIR}/Shaders
            COMMAND ${GLSLC} --target-env=vulkan1.0 -Werror -o ${output} ${source}
            DEPENDS ${source}
            COMMENT "Compiling shader ${shader}.${stage}")
        list(APPEND KW_SHADER_OUTPUTS ${output})
    endforeach()
endforeach()

set(KW_TEXTURE_OUTPUT ${KW_RUN_DIR}/Textures/diff.jpg)
add_custom_command(
    OUTPUT ${KW_TEXTURE_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/Textures/diff.jpg ${KW_TEXTURE_OUTPUT}
    DEPENDS ${CMAKE_SOURCE_DIR}/Textures/diff.jpg)

add_custom_target(run_files ALL DEPENDS ${KW_SHADER_OUTPUTS} ${KW_TEXTURE_OUTPUT})
