# Populates the pinned third-party tree NAME: from the local archive the variable
# ARCHIVE_VARIABLE names, when it names one (offline machines), else by the FetchContent
# arguments that follow, which fetch the same commit. Sets NAME_SOURCE_DIR and NAME_BINARY_DIR.
include(FetchContent)

macro(ostravel_populate_pinned name archive_variable)
    if(${archive_variable})
        if(NOT EXISTS "${${archive_variable}}")
            message(FATAL_ERROR "${archive_variable} names no file: ${${archive_variable}}")
        endif()
        FetchContent_Declare(${name} URL "${${archive_variable}}" DOWNLOAD_EXTRACT_TIMESTAMP TRUE)
    else()
        FetchContent_Declare(${name} ${ARGN})
    endif()

    FetchContent_GetProperties(${name})
    if(NOT ${name}_POPULATED)
        FetchContent_Populate(${name})
    endif()
endmacro()

# Mends the populated tree NAME's file at RELATIVE_PATH: replaces the first of the originals (the
# arguments after `replacement`) found in it by `replacement`; a file that already holds the
# replacement is left alone. Earlier mends of the file count among the originals. A file that
# holds none of them fails the configure, so that a moved pin cannot skip a mend unnoticed. (The
# texts hold semicolons, so they are read one argument at a time, never as a list.)
function(ostravel_mend_pinned name relative_path replacement)
    set(path "${${name}_SOURCE_DIR}/${relative_path}")
    file(READ "${path}" text)
    string(REPLACE "\r" "" text "${text}") # some archives have Windows line ends
    string(FIND "${text}" "${replacement}" already)
    if(already GREATER_EQUAL 0)
        return()
    endif()
    math(EXPR last "${ARGC} - 1")
    foreach(index RANGE 3 ${last})
        set(original "${ARGV${index}}")
        string(FIND "${text}" "${original}" found)
        if(found GREATER_EQUAL 0)
            string(REPLACE "${original}" "${replacement}" text "${text}")
            file(WRITE "${path}" "${text}")
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "${name}'s ${relative_path} no longer holds the text to mend")
endfunction()
