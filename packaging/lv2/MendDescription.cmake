# cmake -D BUNDLE=<dir> -P MendDescription.cmake
# Takes out of the description JUCE's generator writes (dsp.ttl) what the LV2 standard does
# not allow there: a maintainer's mailbox that is the file itself (foaf:mbox <>), and port
# properties on parameters, which are no ports; the parameters' scale points stay. Changing
# nothing else keeps every URI, symbol and value hosts and saved sessions use.
set(description_file "${BUNDLE}/dsp.ttl")
file(READ "${description_file}" description)
string(REPLACE "\n\t\tfoaf:mbox <> ;" "" mended "${description}")
# A port's properties are indented twice, a parameter's once.
string(REGEX REPLACE "\n\tlv2:portProperty [^;\n]* ;" "" mended "${mended}")
if(NOT mended STREQUAL description)
    file(WRITE "${description_file}" "${mended}")
endif()
