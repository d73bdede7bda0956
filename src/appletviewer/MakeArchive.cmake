# Makes the viewer's class data archive: the JDK classes of viewer.classlist, parsed, verified and
# laid out once by the JDK that builds the jar, so that a start maps them instead of reading them.
# Beside it goes ARCHIVE.jdk, which names that JDK's libjvm.so and modules image with their size
# and time; the interpreter passes the archive only to that very JDK, since another one would
# reject it and then run without even its own default archive. A JDK that cannot make one leaves
# an empty stamp, and the viewer starts as before.
# cmake -DJAVA=PATH -DCLASSLIST=FILE -DARCHIVE=FILE -P MakeArchive.cmake
get_filename_component(java ${JAVA} REALPATH)
get_filename_component(bin ${java} DIRECTORY)
get_filename_component(home ${bin} DIRECTORY)
set(stamp ${ARCHIVE}.jdk)
# Written under a new name and renamed into place, so nothing found under the names is written
# through.
set(partial ${ARCHIVE}.partial)
file(REMOVE ${ARCHIVE} ${stamp} ${partial})
execute_process(
    COMMAND ${java} -Xshare:dump -XX:SharedClassListFile=${CLASSLIST}
            -XX:SharedArchiveFile=${partial}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
set(text "")
if(status EQUAL 0 AND EXISTS ${partial})
    file(RENAME ${partial} ${ARCHIVE})
    foreach(part lib/server/libjvm.so lib/modules)
        get_filename_component(path ${home}/${part} REALPATH)
        if(NOT EXISTS ${path})
            set(text "")
            break()
        endif()
        file(SIZE ${path} size)
        file(TIMESTAMP ${path} time "%s" UTC)
        string(APPEND text "${size} ${time} ${path}\n")
    endforeach()
else()
    message(STATUS "${java} made no class data archive; the applet viewer starts without one")
    file(REMOVE ${partial})
endif()
file(WRITE ${stamp} "${text}")
