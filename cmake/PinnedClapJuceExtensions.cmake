# clap-juce-extensions, pinned, which builds the CLAP plug-in from the same JUCE processor. Taken
# from a local archive of that tree and its two submodules (the CLAP headers and helpers) when
# OSTRAVEL_CLAP_JUCE_EXTENSIONS_ARCHIVE names one, else cloned with them at that commit.

set(OSTRAVEL_CLAP_JUCE_EXTENSIONS_COMMIT 51a9359315298de632cf44e9d7524940868441e6)
set(OSTRAVEL_CLAP_JUCE_EXTENSIONS_ARCHIVE "" CACHE FILEPATH
    "A .tar.xz of clap-juce-extensions (commit ${OSTRAVEL_CLAP_JUCE_EXTENSIONS_COMMIT}) with its submodules; fetched when empty")

include("${CMAKE_CURRENT_LIST_DIR}/PinnedSource.cmake")
ostravel_populate_pinned(clap_juce_extensions OSTRAVEL_CLAP_JUCE_EXTENSIONS_ARCHIVE
    GIT_REPOSITORY https://github.com/free-audio/clap-juce-extensions.git
    GIT_TAG ${OSTRAVEL_CLAP_JUCE_EXTENSIONS_COMMIT}
    GIT_SUBMODULES_RECURSE TRUE)

if(NOT EXISTS "${clap_juce_extensions_SOURCE_DIR}/clap-libs/clap/include/clap/clap.h")
    message(FATAL_ERROR "No CLAP headers in ${clap_juce_extensions_SOURCE_DIR}/clap-libs/clap: the tree lacks its submodules")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/ClapPortConfigurations.cmake")

# Its examples would fetch another JUCE.
set(CLAP_JUCE_EXTENSIONS_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory("${clap_juce_extensions_SOURCE_DIR}" "${clap_juce_extensions_BINARY_DIR}" EXCLUDE_FROM_ALL)
