#pragma once

#include "framework/standalone/input/InputChoice.h"

#include <array>
#include <atomic>

namespace amp_ui
{

/** The input choice on the device callback: the message thread sets it, the audio thread picks
    the chosen device channels for the processor with no lock and no allocation. */
class InputRouting
{
public:
    static constexpr int maxChannels = 2;
    using Channels = std::array<const float*, maxChannels>;

    void setSource (InputSource newSource) noexcept { source.store (newSource); }
    InputSource getSource() const noexcept { return source.load(); }

    /** Audio thread: puts the chosen channels of the device's into chosen and returns their count. */
    int route (const float* const* deviceInputs, int numDeviceInputs, Channels& chosen) const noexcept
    {
        const auto wanted = source.load();
        const auto count = InputChoice::channelsFed (wanted, numDeviceInputs);
        const auto first = InputChoice::firstChannel (wanted, numDeviceInputs);

        for (int i = 0; i < count; ++i)
            chosen[(size_t) i] = deviceInputs[first + i];

        return count;
    }

private:
    std::atomic<InputSource> source { InputSource::input1 };
};

} // namespace amp_ui
