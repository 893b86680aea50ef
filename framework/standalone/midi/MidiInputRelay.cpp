/*
 * Carries short MIDI messages from the input threads to the message thread as three raw bytes
 * each. The lock makes several inputs act as the single writer that AbstractFifo allows, and the
 * async update is the single reader.
 */
#include "framework/standalone/midi/MidiInputRelay.h"

namespace amp_ui
{

MidiInputRelay::MidiInputRelay (std::function<void (const juce::MidiMessage&)> messageHandler)
    : handler (std::move (messageHandler))
{
}

MidiInputRelay::~MidiInputRelay()
{
    // A pending update must not reach this object after its destruction.
    cancelPendingUpdate();
}

void MidiInputRelay::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    if (! (message.isProgramChange() || message.isController()))
        return;

    {
        const juce::ScopedLock lock (inputLock);
        const auto scope = fifo.write (1);
        if (scope.blockSize1 == 0)
            return;

        auto& slot = messages[(size_t) scope.startIndex1];
        const auto* data = message.getRawData();
        // A program change has two bytes, so the third is filled with 0.
        slot = { data[0], data[1], message.getRawDataSize() > 2 ? data[2] : (juce::uint8) 0 };
    }

    triggerAsyncUpdate();
}

void MidiInputRelay::handleAsyncUpdate()
{
    // Several triggers may merge into one update, so it reads until the ring is empty.
    for (;;)
    {
        std::array<juce::uint8, 3> bytes;
        {
            const auto scope = fifo.read (1);
            if (scope.blockSize1 == 0)
                return;
            bytes = messages[(size_t) scope.startIndex1];
        }

        const auto isProgramChange = (bytes[0] & 0xf0) == 0xc0;
        handler (juce::MidiMessage (bytes.data(), isProgramChange ? 2 : 3));
    }
}

} // namespace amp_ui
