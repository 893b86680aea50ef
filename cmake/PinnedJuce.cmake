# JUCE, pinned: upstream 7.0.12, the last line that still builds with MinGW-w64, so that the Linux
# build and the Windows cross-build share one JUCE. Taken from a local archive of that tree when
# OSTRAVEL_JUCE_ARCHIVE names one (offline machines), else fetched from the public repository.
# A packaged JUCE is never used: its version and bundled libraries differ.

set(OSTRAVEL_JUCE_VERSION 7.0.12)
set(OSTRAVEL_JUCE_COMMIT 4f43011b96eb0636104cb3e433894cda98243626)
set(OSTRAVEL_JUCE_ARCHIVE "" CACHE FILEPATH
    "A .tar.xz of JUCE ${OSTRAVEL_JUCE_VERSION} (commit ${OSTRAVEL_JUCE_COMMIT}); fetched when empty")

include("${CMAKE_CURRENT_LIST_DIR}/PinnedSource.cmake")
ostravel_populate_pinned(juce OSTRAVEL_JUCE_ARCHIVE
    URL "https://github.com/juce-framework/JUCE/archive/${OSTRAVEL_JUCE_COMMIT}.tar.gz"
    DOWNLOAD_EXTRACT_TIMESTAMP TRUE)

include("${CMAKE_CURRENT_LIST_DIR}/QuietJuceThreads.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/SteppedVst3Parameters.cmake")

file(STRINGS "${juce_SOURCE_DIR}/CMakeLists.txt" ostravel_juce_project REGEX "^project\\(JUCE VERSION ")
if(NOT ostravel_juce_project MATCHES "VERSION ${OSTRAVEL_JUCE_VERSION} ")
    message(FATAL_ERROR "Expected JUCE ${OSTRAVEL_JUCE_VERSION}, found '${ostravel_juce_project}' in ${juce_SOURCE_DIR}")
endif()

# JUCE builds its juceaide helper with a nested CMake at configure time, for the build machine;
# the compiler cache speeds up its every fresh configure too.
if(CCACHE_PROGRAM)
    set(ENV{CMAKE_CXX_COMPILER_LAUNCHER} "${CCACHE_PROGRAM}")
    set(ENV{CMAKE_C_COMPILER_LAUNCHER} "${CCACHE_PROGRAM}")
endif()

add_subdirectory("${juce_SOURCE_DIR}" "${juce_BINARY_DIR}" EXCLUDE_FROM_ALL)
