# Install rules: `cmake --install <build> [--prefix P]` lays the game out as a Linux desktop program.
#   bin/gloamfell                          launcher: enters the data folder, then runs the game
#   libexec/gloamfell/gloamfell            the game itself
#   share/gloamfell/Data/{Sprites,Sound,Levels}
#   share/applications/gloamfell.desktop   menu entry that runs the launcher
#   share/icons/hicolor/NxN/apps/gloamfell.png for N = 64, 128, 256
#   share/metainfo/org.gloamfell.gloamfell.metainfo.xml   software-centre entry naming the menu entry
#   share/man/man6/gloamfell.6             manual page of the launcher
# Included from the top-level CMakeLists.txt after the gloamfell target exists.
include(GNUInstallDirs)

set(QX_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/gloamfell)
set(QX_INSTALL_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/gloamfell)

install(TARGETS gloamfell RUNTIME DESTINATION ${QX_INSTALL_GAME_DIR})

# The launcher finds both folders relative to its own place, so one tree serves any prefix and DESTDIR.
file(RELATIVE_PATH QX_LAUNCH_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/gloamfell)
file(RELATIVE_PATH QX_LAUNCH_TO_BINARY ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/gloamfell/gloamfell)
configure_file(${PROJECT_SOURCE_DIR}/packaging/gloamfell.in ${PROJECT_BINARY_DIR}/packaging/gloamfell @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/gloamfell DESTINATION ${CMAKE_INSTALL_BINDIR})

# The game reads Data/Sprites, Data/Sound and Data/Levels; Data/Icons only feeds the icon theme below.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Data/Sprites ${PROJECT_SOURCE_DIR}/Data/Sound
                  ${PROJECT_SOURCE_DIR}/Data/Levels
        DESTINATION ${QX_INSTALL_DATA_DIR}/Data)

foreach(size 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/Data/Icons/gloamfell_${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME gloamfell.png)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.gloamfell.gloamfell.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/gloamfell.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The menu entry names the launcher by its absolute path, which is known only at install time
# (`--prefix` may differ from the configured prefix).
install(CODE "
set(QX_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/packaging/gloamfell.desktop.in\")
set(QX_DESKTOP_STAGE \"${PROJECT_BINARY_DIR}/packaging/install\")
set(QX_DESKTOP_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(QX_DESKTOP_APPDIR \"${CMAKE_INSTALL_DATADIR}/applications\")
")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_desktop_entry.cmake)
