# Writes the application's desktop entry when it is installed, not when it is configured, so that
# Exec names the program where it really goes, also with a prefix given only then
# (cmake --install --prefix) or by CPack. Expects ORVALIS_DESKTOP_TEMPLATE, ORVALIS_DESKTOP_OUTPUT,
# ORVALIS_BINDIR and ORVALIS_APPLICATIONS_DIR.

get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
if(IS_ABSOLUTE "${ORVALIS_BINDIR}")
    set(program "${ORVALIS_BINDIR}/orvalis")
else()
    set(program "${prefix}/${ORVALIS_BINDIR}/orvalis")
endif()

# The Exec quoting of the desktop entry rules: a literal % is doubled, a path with a reserved
# character is quoted with ", `, $ and \ escaped, and the whole is then escaped as a string value.
string(REPLACE "%" "%%" exec "${program}")
if(exec MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\n" "\\n" exec "${exec}")
string(REPLACE "\t" "\\t" exec "${exec}")
string(REPLACE "\r" "\\r" exec "${exec}")
set(ORVALIS_EXEC "${exec}")

configure_file("${ORVALIS_DESKTOP_TEMPLATE}" "${ORVALIS_DESKTOP_OUTPUT}" @ONLY)
if(IS_ABSOLUTE "${ORVALIS_APPLICATIONS_DIR}")
    set(destination "${ORVALIS_APPLICATIONS_DIR}")
else()
    set(destination "${prefix}/${ORVALIS_APPLICATIONS_DIR}")
endif()
file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${ORVALIS_DESKTOP_OUTPUT}")
