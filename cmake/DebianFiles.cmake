# Runs inside CPack once the files are staged and before the package is made (see Packaging.cmake).

set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${usr}/bin")
    message(FATAL_ERROR "No staged programs in ${usr}/bin")
endif()

function(gzip_file path)
    # -n keeps the name and time out of the archive, so the same files give the same package.
    execute_process(COMMAND gzip -9nf "${path}" RESULT_VARIABLE status)
    if(status)
        message(FATAL_ERROR "gzip ${path}: ${status}")
    endif()
endfunction()

file(GLOB pages "${usr}/share/man/man1/*.1")
foreach(page IN LISTS pages)
    gzip_file("${page}")
endforeach()

set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
set(permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(COPY "${CPACK_ORVALIS_DEBIAN_DATA}/copyright" DESTINATION "${doc}"
     FILE_PERMISSIONS ${permissions})
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(version "${CPACK_PACKAGE_VERSION}")
set(maintainer "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
configure_file("${CPACK_ORVALIS_DEBIAN_DATA}/changelog.in" "${doc}/changelog" @ONLY)
file(CHMOD "${doc}/changelog" FILE_PERMISSIONS ${permissions})
gzip_file("${doc}/changelog")
