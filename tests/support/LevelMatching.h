#pragma once

#include "framework/dsp/ImpulseLoudness.h"
#include "framework/editor/IrStatusText.h"
#include "product/cabinets/StockCabinet.h"

#include <cmath>

namespace test_support
{

/** The gain the loader gives a user response to bring it to the product's stock cabinets. */
inline double levelMatchingGain (const amp_dsp::ImpulseAudio& audio, amp_dsp::StockImpulseLookup stock = amp_dsp::stockCabinetImpulse)
{
    return amp_dsp::ImpulseLoudness::matchingGain (audio, amp_dsp::ImpulseLoudness::stockEnergy (stock)).value_or (0.0);
}

inline double levelMatchingGain (const juce::AudioBuffer<float>& samples, double rate,
                                 amp_dsp::StockImpulseLookup stock = amp_dsp::stockCabinetImpulse)
{
    return levelMatchingGain (amp_dsp::ImpulseAudio { samples, rate }, stock);
}

/** That gain as text: "−4.6 dB". */
inline juce::String gainText (const amp_dsp::ImpulseAudio& audio)
{
    return amp_ui::IrStatusText::gainText (20.0 * std::log10 (levelMatchingGain (audio)));
}

/** The gain as a status line says it, after the rate: ", −4.6 dB". */
inline juce::String gainSaid (const amp_dsp::ImpulseAudio& audio)
{
    return ", " + gainText (audio);
}

inline juce::String gainSaid (const juce::AudioBuffer<float>& samples, double rate)
{
    return gainSaid (amp_dsp::ImpulseAudio { samples, rate });
}

/** The samples as the loader plays them: times their level-matching gain. */
inline juce::AudioBuffer<float> levelMatched (const juce::AudioBuffer<float>& samples, double rate,
                                              amp_dsp::StockImpulseLookup stock = amp_dsp::stockCabinetImpulse)
{
    const auto gain = levelMatchingGain (samples, rate, stock);
    juce::AudioBuffer<float> result (samples.getNumChannels(), samples.getNumSamples());
    for (int c = 0; c < samples.getNumChannels(); ++c)
        for (int i = 0; i < samples.getNumSamples(); ++i)
            result.setSample (c, i, (float) ((double) samples.getSample (c, i) * gain));
    return result;
}

} // namespace test_support
