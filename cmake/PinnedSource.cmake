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
