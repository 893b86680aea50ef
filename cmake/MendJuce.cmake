# Mends of the fetched JUCE tree, applied once it is populated; each file of mends says why.

# Replaces the first of the originals (the arguments after `replacement`) found in the file by
# `replacement`; a file that already holds the replacement is left alone. Earlier mends of this
# file count among the originals. (The texts hold semicolons, so they are read one argument at a
# time, never as a list.)
function(ostravel_mend_juce relative_path replacement)
    set(path "${juce_SOURCE_DIR}/${relative_path}")
    file(READ "${path}" text)
    string(REPLACE "\r" "" text "${text}") # JUCE's archive has Windows line ends
    string(FIND "${text}" "${replacement}" already)
    if(already GREATER_EQUAL 0)
        return()
    endif()
    math(EXPR last "${ARGC} - 1")
    foreach(index RANGE 2 ${last})
        set(original "${ARGV${index}}")
        string(FIND "${text}" "${original}" found)
        if(found GREATER_EQUAL 0)
            string(REPLACE "${original}" "${replacement}" text "${text}")
            file(WRITE "${path}" "${text}")
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "JUCE's ${relative_path} no longer holds the text to mend")
endfunction()
