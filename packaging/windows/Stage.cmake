# Lays out what the setup program installs and the portable zip holds, in one folder (STAGE):
#   Ostravel.exe, ostravel-cli.exe, LICENSE.txt, README.txt,
#   VST3/Ostravel.vst3, VST3 Presets/Ostravel/Ostravel/*.vstpreset and, when built, CLAP/Ostravel.clap.
# The uninstaller must remove exactly the preset files installed, so their names are written to
# UNINSTALL_PRESETS as NSIS commands, in the folder the script names PRESET_DIR. The programs
# and plug-ins go without their symbols and debugging information (STRIP), half their size.
# Run with cmake -P and -D for STAGE, APP, CLI, VST3_BUNDLE, PRESETS, CLAP (may be empty),
# LICENCE, README, UNINSTALL_PRESETS and STRIP.

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/VST3")
file(COPY "${APP}" "${CLI}" DESTINATION "${STAGE}")
file(COPY "${VST3_BUNDLE}" DESTINATION "${STAGE}/VST3")
file(COPY_FILE "${LICENCE}" "${STAGE}/LICENSE.txt")
file(COPY_FILE "${README}" "${STAGE}/README.txt")
if(CLAP)
    file(COPY "${CLAP}" DESTINATION "${STAGE}/CLAP")
endif()

get_filename_component(bundle_name "${VST3_BUNDLE}" NAME)
file(GLOB_RECURSE binaries "${STAGE}/*.exe" "${STAGE}/VST3/${bundle_name}/Contents/*/${bundle_name}" "${STAGE}/CLAP/*.clap")
foreach(binary IN LISTS binaries)
    execute_process(COMMAND "${STRIP}" --strip-all "${binary}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(preset_folder "VST3 Presets/Ostravel/Ostravel")
file(GLOB presets "${PRESETS}/*.vstpreset")
if(NOT presets)
    message(FATAL_ERROR "No .vstpreset files in ${PRESETS}")
endif()
file(COPY ${presets} DESTINATION "${STAGE}/${preset_folder}")

set(commands "")
foreach(preset IN LISTS presets)
    get_filename_component(name "${preset}" NAME)
    string(APPEND commands "Delete \"\${PRESET_DIR}\\${name}\"\n")
endforeach()
file(WRITE "${UNINSTALL_PRESETS}" "${commands}")
