#pragma once
// TEMPORARY LOCAL STUB - never commit
#include <juce_dsp/juce_dsp.h>
#include <mutex>
namespace amp_dsp
{
class DualIRLoader
{
public:
    enum Slot { A = 0, B = 1 };
    void setStock (Slot s, int index)
    {
        static const char* names[] { "1x12 Open Ceramic", "1x12 Open Alnico", "4x12 Closed Heavy" };
        std::lock_guard<std::mutex> l (m);
        name[s] = names[index >= 0 && index < 3 ? index : 0];
        path[s] = {};
    }
    void loadFile (Slot s, const juce::File& f)
    {
        if (! f.existsAsFile()) return;
        std::lock_guard<std::mutex> l (m);
        name[s] = f.getFileName();
        path[s] = f.getFullPathName();
    }
    juce::String getFilePath (Slot s) const { std::lock_guard<std::mutex> l (m); return path[s]; }
    juce::String getSourceName (Slot s) const { std::lock_guard<std::mutex> l (m); return name[s]; }
    int getIrSampleRate (Slot) const { return 48000; }
    void setBlend (float) {}
    void setBypass (bool) {}
    void setPhaseInvert (bool) {}
    void prepare (const juce::dsp::ProcessSpec&) {}
    void reset() {}
    void process (juce::dsp::AudioBlock<float>&) {}
    bool waitUntilLoaded (int) { return true; }
private:
    mutable std::mutex m;
    juce::String name[2], path[2];
};
}
