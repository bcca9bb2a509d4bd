# cmake --install build --prefix DIR: the program in DIR/bin, its run files in DIR/share/kettlewright
# (where the program looks beside its executable), a desktop entry and an icon.
include(GNUInstallDirs)

install(TARGETS kettlewright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KW_SHADER_OUTPUTS} DESTINATION ${CMAKE_INSTALL_DATADIR}/kettlewright/Shaders)
install(FILES ${KW_TEXTURE_OUTPUT} DESTINATION ${CMAKE_INSTALL_DATADIR}/kettlewright/Textures)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/kettlewright.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/kettlewright.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
