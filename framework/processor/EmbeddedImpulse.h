#pragma once

#include "framework/dsp/ImpulseAudio.h"

#include <juce_data_structures/juce_data_structures.h>

namespace amp_ui
{

/** A user file's audio inside the saved state, so that a session plays the same cabinet on a
    machine without the file, or after it moved. One element per slot beside the parameters:

        <IR_AUDIO slot="A" channels="2" sampleRate="48000" length="96000" sampleFormat="int24"
                  checksum="8d2f5a10" data="eJz..."/>

    data holds the samples channel after channel, each little-endian in the smallest of "int16",
    "int24" (two's complement, full scale 2^15 or 2^23) and "float32" (IEEE 754) that holds every
    sample exactly, compressed with zlib and written in Base64 (RFC 4648). checksum is the CRC-32,
    in hexadecimal, of the uncompressed bytes preceded by the four 32-bit little-endian numbers
    channels, sampleRate, length and the format's bits (16, 24 or 32).

    A state comes from outside: decoding refuses everything encode would not write, whatever the
    attributes claim, before it allocates more than the claimed audio needs.
*/
struct EmbeddedImpulse
{
    static constexpr const char* elementType = "IR_AUDIO";
    static constexpr const char* slotProperty = "slot";

    /** Audio whose samples take more than this in their smallest exact form keeps only its path.
        Every WAV file of up to 4 MB stays within it (an 8-bit file doubles in 16-bit). */
    static constexpr int maximumSampleBytes = 8 * 1024 * 1024;

    /** The element for one slot's audio, or an invalid tree when it is too large to carry. */
    static juce::ValueTree encode (const juce::String& slotName, const amp_dsp::ImpulseAudio& audio);

    /** Fills audio from an element that encode wrote; otherwise fails with the reason. */
    static juce::Result decode (const juce::ValueTree& element, amp_dsp::ImpulseAudio& audio);
};

} // namespace amp_ui
