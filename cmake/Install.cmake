# cmake --install build --prefix DIR: the program in DIR/bin, its run files in DIR/share/kettlewright
# (where the program looks beside its executable), a desktop entry, an icon and the designs' file type.
include(GNUInstallDirs)

install(TARGETS kettlewright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KW_SHADER_OUTPUTS} DESTINATION ${CMAKE_INSTALL_DATADIR}/kettlewright/Shaders)
install(FILES ${KW_TEXTURE_OUTPUT} DESTINATION ${CMAKE_INSTALL_DATADIR}/kettlewright/Textures)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/kettlewright.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/kettlewright.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Designs are a file type of the desktop, opened with the program.
install(FILES ${CMAKE_SOURCE_DIR}/desktop/kettlewright.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# Installed straight into a prefix, the desktop's caches learn the file type and its program at
# once; a staged install (DESTDIR) leaves that to the package manager's triggers.
function(kw_install_cache_refresh tool folder)
    find_program(KW_${tool} ${tool})
    if(KW_${tool})
        install(CODE "
            if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
                execute_process(COMMAND \"${KW_${tool}}\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/${folder}\"
                                RESULT_VARIABLE failed)
                if(failed)
                    message(WARNING \"${tool} failed: the desktop may not know designs until it runs\")
                endif()
            endif()")
    endif()
endfunction()
kw_install_cache_refresh(update-mime-database mime)
kw_install_cache_refresh(update-desktop-database applications)
