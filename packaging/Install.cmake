# cmake -D BUILD_DIR=<build> [-D PREFIX=<prefix>] -P packaging/Install.cmake   (make install)
#
# Installs a build of Ostravel for the current user (no PREFIX) or for everyone under PREFIX,
# staged under $DESTDIR when that is set. A previous installation in the same place is removed
# first, then the manifest of this one is written for Uninstall.cmake.

cmake_minimum_required(VERSION 3.22)

include("${CMAKE_CURRENT_LIST_DIR}/InstallManifest.cmake")

get_filename_component(BUILD_DIR "${BUILD_DIR}" ABSOLUTE)
if(NOT EXISTS "${BUILD_DIR}/cmake_install.cmake")
    message(FATAL_ERROR "No build in \"${BUILD_DIR}\" to install: build it first (make build)")
endif()
ostravel_resolve_installation()

function(run_install stage_dir quiet)
    set(output "")
    if(quiet)
        set(output OUTPUT_VARIABLE log ERROR_VARIABLE log)
    endif()
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${stage_dir}"
                "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" --component ${layout} --strip
        RESULT_VARIABLE failed ${output})
    if(failed)
        message(FATAL_ERROR "Installing into \"${stage_dir}${prefix}\" failed: ${log}")
    endif()
endfunction()

# A staged run first shows which files and folders the installation consists of; each place
# installed to has a stage of its own.
string(SHA1 installation "${destdir}${prefix}")
set(stage "${BUILD_DIR}/install-stage-${installation}")
file(REMOVE_RECURSE "${stage}")
run_install("${stage}" TRUE)
file(GLOB_RECURSE staged LIST_DIRECTORIES true RELATIVE "${stage}" "${stage}/*")

if(EXISTS "${destdir}${manifest}")
    ostravel_remove_installation("${destdir}" "${prefix}" "${manifest}")
endif()

# The folders still missing are the ones this installation makes.
get_filename_component(manifest_folder "${manifest}" DIRECTORY)
string(REGEX REPLACE "^/" "" manifest_folder "${manifest_folder}")
set(files "${manifest}")
set(folders "")
foreach(path IN LISTS staged manifest_folder)
    if(IS_DIRECTORY "${stage}/${path}" OR path STREQUAL manifest_folder)
        if(NOT IS_DIRECTORY "${destdir}/${path}")
            list(APPEND folders "/${path}/")
        endif()
    else()
        list(APPEND files "/${path}")
    endif()
endforeach()
file(REMOVE_RECURSE "${stage}")

# Written before installing, so that an installation that fails half-way can still be removed.
list(REMOVE_DUPLICATES folders)
string(REPLACE ";" "\n" entries "${files};${folders}")
file(WRITE "${destdir}${manifest}" "${entries}\n")
run_install("${destdir}" FALSE)

if(layout STREQUAL per-user)
    set(whom "for you")
    set(uninstall_command "make uninstall")
else()
    set(whom "for everyone")
    set(uninstall_command "make uninstall PREFIX=${prefix}")
endif()
if(destdir)
    string(APPEND whom " (staged in ${destdir})")
    string(APPEND uninstall_command " DESTDIR=${destdir}")
endif()
set(bin_dir "${prefix}/${${layout_dirs}_BIN_DIR}")
message(STATUS "Installed Ostravel ${whom}:
     LV2 plug-in      ${prefix}/${${layout_dirs}_LV2_DIR}/Ostravel.lv2
     VST3 plug-in     ${prefix}/${${layout_dirs}_VST3_DIR}/Ostravel.vst3
     CLAP plug-in     ${prefix}/${${layout_dirs}_CLAP_DIR}/Ostravel.clap
     programs         ${bin_dir}/Ostravel, ostravel-cli
     desktop entry    ${prefix}/${${layout_dirs}_DATA_DIR}/applications/audio.ostravel.Ostravel.desktop
     installed files  ${manifest}
   Remove it with: ${uninstall_command}")

string(REPLACE ":" ";" path_folders "$ENV{PATH}")
if(NOT destdir AND NOT bin_dir IN_LIST path_folders)
    message(STATUS "${bin_dir} is not on your PATH yet; on Debian it is from your next login.")
endif()
