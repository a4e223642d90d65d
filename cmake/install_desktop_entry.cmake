# Runs at install time (from cmake/install.cmake): writes gloamfell.desktop with Exec set to the installed
# launcher and installs it. Reads QX_DESKTOP_TEMPLATE, QX_DESKTOP_STAGE, QX_DESKTOP_BINDIR, QX_DESKTOP_APPDIR.
if(IS_ABSOLUTE "${QX_DESKTOP_BINDIR}")
    set(launcher "${QX_DESKTOP_BINDIR}/gloamfell")
else()
    set(launcher "${CMAKE_INSTALL_PREFIX}/${QX_DESKTOP_BINDIR}/gloamfell")
endif()

# Exec is a command line of its own: a path with a space or another reserved character is quoted, with
# the four characters that stay special inside quotes escaped; '%' would start a field code. The value
# as a whole is then a desktop-entry string, in which every backslash is doubled.
set(exec "${launcher}")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[ \t\n\"'\\\\<>~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" QX_DESKTOP_EXEC "${exec}")

file(READ "${QX_DESKTOP_TEMPLATE}" template)
file(CONFIGURE OUTPUT "${QX_DESKTOP_STAGE}/gloamfell.desktop" CONTENT "${template}" @ONLY)
if(IS_ABSOLUTE "${QX_DESKTOP_APPDIR}")
    set(appdir "${QX_DESKTOP_APPDIR}")
else()
    set(appdir "${CMAKE_INSTALL_PREFIX}/${QX_DESKTOP_APPDIR}")
endif()
file(INSTALL DESTINATION "${appdir}" TYPE FILE FILES "${QX_DESKTOP_STAGE}/gloamfell.desktop")
