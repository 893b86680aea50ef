# cmake [-D PREFIX=<prefix>] -P packaging/Uninstall.cmake   (make uninstall)
#
# Removes the installation that Install.cmake made in the same place (for the current user
# without PREFIX, for everyone under PREFIX, staged under $DESTDIR when that is set): exactly the
# files it installed and the folders it made, once they are empty.

cmake_minimum_required(VERSION 3.22)

include("${CMAKE_CURRENT_LIST_DIR}/InstallManifest.cmake")

ostravel_resolve_installation()

if(NOT EXISTS "${destdir}${manifest}")
    message(STATUS "Nothing to remove: no Ostravel installation under ${destdir}${prefix} (no ${manifest})")
    return()
endif()

ostravel_remove_installation("${destdir}" "${prefix}" "${manifest}")
message(STATUS "Removed Ostravel from ${destdir}${prefix}")
