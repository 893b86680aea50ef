# JUCE's VST3 controller keeps the value a host sets even when the parameter takes its nearest step
# (a two-state or choice parameter given 0.26 plays, and saves, its first step): the host then
# shows a value the plug-in does not use, never hears otherwise, and sees it "jump" when a saved
# state comes back. Mended in the fetched JUCE tree: outside playback the controller holds the
# step the parameter took and tells the host at once, in the same call, so nothing it pushes
# later can cross the answer (the host's setParamNormalized comes back with the step, which the
# controller already holds). The call comes on the host's own thread, which on Linux is not the
# plug-in's message thread, so the answer cannot wait for that thread as JUCE's other edits do.

ostravel_mend_pinned(juce "modules/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp" [==[
                // Only update the AudioProcessor here if we're not playing,
                // otherwise we get parallel streams of parameter value updates
                // during playback
                if (! owner.vst3IsPlaying)
                {
                    setValueAndNotifyIfChanged (param, (float) v);

                    // A stepped parameter took its nearest step: hold it, and tell the host,
                    // as one edit gesture.
                    if (info.stepCount > 0 && ! approximatelyEqual (param.getValue(), (float) v))
                    {
                        valueNormalized = param.getValue();
                        owner.beginEdit (info.id);
                        owner.performEdit (info.id, valueNormalized);
                        owner.endEdit (info.id);
                    }
                }]==] [==[
                // Only update the AudioProcessor here if we're not playing,
                // otherwise we get parallel streams of parameter value updates
                // during playback
                if (! owner.vst3IsPlaying)
                    setValueAndNotifyIfChanged (param, (float) v);]==] [==[
                // Only update the AudioProcessor here if we're not playing,
                // otherwise we get parallel streams of parameter value updates
                // during playback
                if (! owner.vst3IsPlaying)
                {
                    setValueAndNotifyIfChanged (param, (float) v);

                    // A stepped parameter took its nearest step: hold it, and tell the host.
                    if (info.stepCount > 0 && ! approximatelyEqual (param.getValue(), (float) v))
                    {
                        valueNormalized = param.getValue();
                        owner.performEdit (info.id, valueNormalized);
                    }
                }]==])
