# Writes the application's desktop entry when it is installed, not when it is configured, so that
# Exec names the program where it really goes, also with a prefix given only then
# (cmake --install --prefix) or by CPack. Expects ORVALIS_DESKTOP_TEMPLATE, ORVALIS_DESKTOP_OUTPUT,
# ORVALIS_BINDIR and ORVALIS_APPLICATIONS_DIR. It runs in the scope of the whole install script,
# so its own names are prefixed.

get_filename_component(orvalis_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
if(IS_ABSOLUTE "${ORVALIS_BINDIR}")
    set(orvalis_program "${ORVALIS_BINDIR}/orvalis")
else()
    set(orvalis_program "${orvalis_prefix}/${ORVALIS_BINDIR}/orvalis")
endif()

# The Exec quoting of the desktop entry rules: a literal % is doubled, a path with a reserved
# character is quoted with ", `, $ and \ escaped, and the whole is then escaped as a string value.
string(REPLACE "%" "%%" orvalis_exec "${orvalis_program}")
if(orvalis_exec MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" orvalis_exec "${orvalis_exec}")
    set(orvalis_exec "\"${orvalis_exec}\"")
endif()
string(REPLACE "\\" "\\\\" orvalis_exec "${orvalis_exec}")
string(REPLACE "\n" "\\n" orvalis_exec "${orvalis_exec}")
string(REPLACE "\t" "\\t" orvalis_exec "${orvalis_exec}")
string(REPLACE "\r" "\\r" orvalis_exec "${orvalis_exec}")
set(ORVALIS_EXEC "${orvalis_exec}")

configure_file("${ORVALIS_DESKTOP_TEMPLATE}" "${ORVALIS_DESKTOP_OUTPUT}" @ONLY)
if(IS_ABSOLUTE "${ORVALIS_APPLICATIONS_DIR}")
    set(orvalis_destination "${ORVALIS_APPLICATIONS_DIR}")
else()
    set(orvalis_destination "${orvalis_prefix}/${ORVALIS_APPLICATIONS_DIR}")
endif()
file(INSTALL DESTINATION "${orvalis_destination}" TYPE FILE FILES "${ORVALIS_DESKTOP_OUTPUT}")
