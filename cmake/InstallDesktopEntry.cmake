# Writes the application's desktop entry when it is installed, not when it is configured, so that
# Exec names the program where it really goes, also with a prefix given only then
# (cmake --install --prefix) or by CPack. The text comes from orvalis-desktop-entry, which writes
# it with the workbench's own entry writer: the entry a build-folder run writes for its user says
# the same, and the Exec quoting is written once, in C++. Expects ORVALIS_DESKTOP_TOOL,
# ORVALIS_DESKTOP_OUTPUT, ORVALIS_DESKTOP_ICON, ORVALIS_BINDIR and ORVALIS_APPLICATIONS_DIR. It
# runs in the scope of the whole install script, so its own names are prefixed.

get_filename_component(orvalis_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
if(IS_ABSOLUTE "${ORVALIS_BINDIR}")
    set(orvalis_program "${ORVALIS_BINDIR}/orvalis")
else()
    set(orvalis_program "${orvalis_prefix}/${ORVALIS_BINDIR}/orvalis")
endif()

execute_process(
    COMMAND "${ORVALIS_DESKTOP_TOOL}" "${orvalis_program}" "${ORVALIS_DESKTOP_ICON}"
            "${ORVALIS_DESKTOP_OUTPUT}"
    RESULT_VARIABLE orvalis_result)
if(NOT orvalis_result EQUAL 0)
    message(FATAL_ERROR "The desktop entry could not be written (${orvalis_result})")
endif()
if(IS_ABSOLUTE "${ORVALIS_APPLICATIONS_DIR}")
    set(orvalis_destination "${ORVALIS_APPLICATIONS_DIR}")
else()
    set(orvalis_destination "${orvalis_prefix}/${ORVALIS_APPLICATIONS_DIR}")
endif()
file(INSTALL DESTINATION "${orvalis_destination}" TYPE FILE FILES "${ORVALIS_DESKTOP_OUTPUT}")
