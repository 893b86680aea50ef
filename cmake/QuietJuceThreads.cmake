# Two of JUCE's own threads wake without work, which an idle plug-in must not do:
# - the plug-in message thread on Linux (LV2, and VST3 in hosts without a run loop) asks for a
#   message and sleeps 1 ms when there is none, about a thousand times a second;
# - the timer thread waits at most 100 ms between looks at its timers, even when the next one is
#   due much later.
# Both are mended in the fetched JUCE tree: the message thread sleeps in the run loop's poll until
# a message or an event arrives (its stop posts one), and the timer thread sleeps until its first
# timer is due (starting or resetting a timer wakes it), at most a second.
function(ostravel_replace_in_juce relative_path original replacement)
    set(path "${juce_SOURCE_DIR}/${relative_path}")
    file(READ "${path}" text)
    string(FIND "${text}" "${replacement}" already)
    if(already GREATER_EQUAL 0)
        return()
    endif()
    string(FIND "${text}" "${original}" found)
    if(found LESS 0)
        message(FATAL_ERROR "JUCE's ${relative_path} no longer holds the text to mend")
    endif()
    string(REPLACE "${original}" "${replacement}" text "${text}")
    file(WRITE "${path}" "${text}")
endfunction()

ostravel_replace_in_juce("modules/juce_audio_plugin_client/detail/juce_LinuxMessageThread.h"
"    void stop()
    {
        signalThreadShouldExit();
        stopThread (-1);
    }"
"    void stop()
    {
        signalThreadShouldExit();
        MessageManager::callAsync ([] {}); // wakes the dispatch loop to see the exit request
        stopThread (-1);
    }")

ostravel_replace_in_juce("modules/juce_audio_plugin_client/detail/juce_LinuxMessageThread.h"
"        while (! threadShouldExit())
        {
            if (! dispatchNextMessageOnSystemQueue (true))
                Thread::sleep (1);
        }"
"        while (! threadShouldExit())
            dispatchNextMessageOnSystemQueue (false);")

ostravel_replace_in_juce("modules/juce_events/timers/juce_Timer.cpp"
"            wait (jlimit (1, 100, timeUntilFirstTimer));"
"            wait (jlimit (1, 1000, timeUntilFirstTimer));")
