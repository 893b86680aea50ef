# cmake -D BUNDLE=<dir> -D ENTRIES=<file> -P AppendToManifest.cmake
# Appends the statements in ENTRIES to the bundle's manifest.ttl, once.
file(READ "${ENTRIES}" entries)
file(READ "${BUNDLE}/manifest.ttl" manifest)
string(FIND "${manifest}" "${entries}" found)
if(found EQUAL -1)
    file(APPEND "${BUNDLE}/manifest.ttl" "${entries}")
endif()
