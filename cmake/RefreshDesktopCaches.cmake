# Runs at the end of `make install`. A desktop caches the icons and the media types of the
# desktop entries in a folder; where such a cache is already there it no longer sees new files
# until it is made again, so a cache that exists is refreshed. None is created, since a program
# installed later without refreshing it would then go unseen. Staged installs (DESTDIR) leave
# this to whoever installs the tree for real, as the Debian package's triggers do.
# Expects ORVALIS_APPLICATIONS_DIR and ORVALIS_ICON_DIR, relative to the prefix or absolute.

if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()

# Everything here runs in the scope of the whole install script, so the names are our own.
get_filename_component(orvalis_refresh_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

function(orvalis_refresh_cache tool folder cache)
    if(NOT IS_ABSOLUTE "${folder}")
        set(folder "${orvalis_refresh_prefix}/${folder}")
    endif()
    find_program(orvalis_refresh_tool "${tool}" NO_CACHE)
    if(orvalis_refresh_tool AND EXISTS "${folder}/${cache}")
        message(STATUS "Refreshing: ${folder}/${cache}")
        execute_process(COMMAND "${orvalis_refresh_tool}" ${ARGN} "${folder}")
    endif()
endfunction()

orvalis_refresh_cache(update-desktop-database "${ORVALIS_APPLICATIONS_DIR}" mimeinfo.cache -q)
orvalis_refresh_cache(gtk-update-icon-cache "${ORVALIS_ICON_DIR}" icon-theme.cache -q -t -f)
