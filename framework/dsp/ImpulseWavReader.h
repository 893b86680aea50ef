#pragma once

#include "framework/dsp/ImpulseAudio.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace amp_dsp
{

/** Reads WAV data as the cabinet loader takes it: the first two channels and the first two
    seconds, with every infinite or NaN sample made 0. A file that cannot hold the samples it
    claims is refused rather than padded with silence. */
struct ImpulseWavReader
{
    enum class Outcome { read, missing, unreadable };

    /** A path that is not absolute (a path from another system, say) names no file here. */
    static Outcome readFile (const juce::String& path, ImpulseAudio& audio);

    /** Takes ownership of the stream; false when it holds no usable WAV data. */
    static bool readStream (std::unique_ptr<juce::InputStream> stream, ImpulseAudio& audio);
};

} // namespace amp_dsp
