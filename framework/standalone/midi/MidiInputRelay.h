#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <array>
#include <functional>

namespace amp_ui
{

/** Brings program changes and controllers from the MIDI input threads to the message thread:
    each is queued in a ring of fixed size (dropped when it is full) and the message thread
    hands them, in order, to the handler. Other messages are ignored. */
class MidiInputRelay : public juce::MidiInputCallback,
                       private juce::AsyncUpdater
{
public:
    explicit MidiInputRelay (std::function<void (const juce::MidiMessage&)> handler);
    ~MidiInputRelay() override;

    /** Any MIDI input thread. */
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

private:
    void handleAsyncUpdate() override;

    static constexpr int capacity = 256;

    std::function<void (const juce::MidiMessage&)> handler;
    juce::CriticalSection inputLock;  // inputs may call from several threads; the reader takes no lock
    juce::AbstractFifo fifo { capacity };
    std::array<std::array<juce::uint8, 3>, capacity> messages {};
};

} // namespace amp_ui
