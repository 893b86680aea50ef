# What Install.cmake and Uninstall.cmake share: where an installation goes and its manifest, the
# list of every file it installed and every folder it made (folders end with a slash). Paths in
# the manifest are the installed ones; DESTDIR, when set, is put in front of them on disk.

include("${CMAKE_CURRENT_LIST_DIR}/InstallLayout.cmake")

# Without PREFIX, the per-user layout under $HOME; with it, the system-wide layout under PREFIX.
# Sets layout, layout_dirs (the prefix of its directory variables), prefix, destdir and manifest
# (the manifest's installed path) in the caller's scope.
macro(ostravel_resolve_installation)
    if(PREFIX)
        set(layout system-wide)
        set(prefix "${PREFIX}")
    else()
        set(layout per-user)
        set(prefix "$ENV{HOME}")
    endif()
    if(NOT IS_ABSOLUTE "${prefix}")
        message(FATAL_ERROR "Install prefix \"${prefix}\" is not an absolute path (PREFIX=/usr/local, or a HOME for one user)")
    endif()
    string(REGEX REPLACE "(.)/+$" "\\1" prefix "${prefix}")

    set(destdir "$ENV{DESTDIR}")
    if(destdir)
        get_filename_component(destdir "${destdir}" ABSOLUTE)
    endif()

    ostravel_layout_variable_prefix(${layout} layout_dirs)
    set(manifest "${prefix}/${${layout_dirs}_DATA_DIR}/${OSTRAVEL_INSTALL_MANIFEST_NAME}")
endmacro()

# Removes what the manifest lists: the files, then each folder that is empty once they are gone,
# deepest first. A file outside the prefix is not ours and stays.
function(ostravel_remove_installation destdir prefix manifest)
    file(STRINGS "${destdir}${manifest}" entries)
    set(folders "")
    foreach(entry IN LISTS entries)
        string(FIND "${entry}" "${prefix}/" at)
        if(entry MATCHES "/$")
            list(APPEND folders "${entry}")
        elseif(at EQUAL 0)
            file(REMOVE "${destdir}${entry}")
        else()
            message(WARNING "Leaving ${entry}: outside ${prefix}")
        endif()
    endforeach()

    # A folder sorts after every folder inside it.
    list(SORT folders ORDER DESCENDING)
    foreach(folder IN LISTS folders)
        execute_process(COMMAND rmdir "${destdir}${folder}" ERROR_QUIET)
    endforeach()
endfunction()
