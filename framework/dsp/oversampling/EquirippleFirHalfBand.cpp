#include "framework/dsp/oversampling/EquirippleFirHalfBand.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cstring>

namespace amp_dsp
{

EquirippleFirHalfBand::Taps::Taps (float transitionWidth, float stopbandDecibels, float gain)
{
    const auto design = juce::dsp::FilterDesign<float>::designFIRLowpassHalfBandEquirippleMethod (transitionWidth, stopbandDecibels);
    order = (int) design->getFilterOrder();
    jassert (order % 4 == 2);

    // JUCE's up stage doubles its input before the taps; doubling the taps instead is the same
    // to the bit, as scaling by two only moves the exponent.
    const auto* taps = design->getRawCoefficients();
    for (int k = 0; k < order / 2; k += 2)
        pairLanes.insert (pairLanes.end(), 4, taps[k] * gain);

    centre = _mm_set1_ps (taps[order / 2] * gain);
}

void EquirippleFirHalfBand::History::prepare (size_t pastSamples, size_t maximumSamples)
{
    past = pastSamples;
    samples.assign (past + maximumSamples + scratchSamples, 0.0f);
}

void EquirippleFirHalfBand::History::reset() noexcept
{
    std::fill (samples.begin(), samples.end(), 0.0f);
}

void EquirippleFirHalfBand::History::advance (size_t numSamples) noexcept
{
    std::memmove (samples.data(), samples.data() + numSamples, past * sizeof (float));
}

EquirippleFirHalfBand::EquirippleFirHalfBand (float transitionWidthUp, float stopbandDecibelsUp,
                                              float transitionWidthDown, float stopbandDecibelsDown)
    : upTaps (transitionWidthUp, stopbandDecibelsUp, 2.0f),
      downTaps (transitionWidthDown, stopbandDecibelsDown, 1.0f)
{
}

size_t EquirippleFirHalfBand::downCentreDelay() const noexcept
{
    // Output i takes the centre tap of input 2i - reach, which is odd-phase sample i - (reach + 1) / 2.
    return (downTaps.reach() + 1) / 2;
}

float EquirippleFirHalfBand::getLatencyInSamples() const noexcept
{
    return (float) (upTaps.order + downTaps.order) * 0.5f;
}

void EquirippleFirHalfBand::prepare (size_t numChannels, size_t maximumSamples)
{
    for (size_t channel = 0; channel < std::min (numChannels, maximumChannels); ++channel)
    {
        upInput[channel].prepare (upTaps.reach(), maximumSamples);
        downEven[channel].prepare (downTaps.reach(), maximumSamples);
        downOdd[channel].prepare (downCentreDelay(), maximumSamples);
    }
}

void EquirippleFirHalfBand::reset() noexcept
{
    for (auto* histories : { &upInput, &downEven, &downOdd })
        for (auto& history : *histories)
            history.reset();
}

/** For every four consecutive outputs i, emit (i, lanes) with lane k holding
    sum over pairs j of (x[i + k - reach + j] + x[i + k - j]) * tap j, added in order of j onto 0.
    Groups of sixteen keep four sums in flight; the last group may run past numSamples, into the
    history's scratch room. */
template <typename Emit>
void EquirippleFirHalfBand::sumPairs (const float* newest, size_t numSamples, const Taps& taps, Emit&& emit) noexcept
{
    const auto reach = (std::ptrdiff_t) taps.reach();
    const auto numPairs = taps.numPairs();
    const auto* pairTaps = taps.pairLanes.data();
    size_t i = 0;

    for (; i + 16 <= numSamples; i += 16)
    {
        const auto* recent = newest + i;
        const auto* early = recent - reach;
        auto sum0 = _mm_setzero_ps(), sum1 = _mm_setzero_ps(), sum2 = _mm_setzero_ps(), sum3 = _mm_setzero_ps();

        for (size_t j = 0; j < numPairs; ++j)
        {
            const auto tap = _mm_loadu_ps (pairTaps + 4 * j);
            const auto* a = early + j;
            const auto* b = recent - j;
            sum0 = _mm_add_ps (sum0, _mm_mul_ps (_mm_add_ps (_mm_loadu_ps (a), _mm_loadu_ps (b)), tap));
            sum1 = _mm_add_ps (sum1, _mm_mul_ps (_mm_add_ps (_mm_loadu_ps (a + 4), _mm_loadu_ps (b + 4)), tap));
            sum2 = _mm_add_ps (sum2, _mm_mul_ps (_mm_add_ps (_mm_loadu_ps (a + 8), _mm_loadu_ps (b + 8)), tap));
            sum3 = _mm_add_ps (sum3, _mm_mul_ps (_mm_add_ps (_mm_loadu_ps (a + 12), _mm_loadu_ps (b + 12)), tap));
        }

        emit (i, sum0);
        emit (i + 4, sum1);
        emit (i + 8, sum2);
        emit (i + 12, sum3);
    }

    for (; i < numSamples; i += 4)
    {
        const auto* recent = newest + i;
        const auto* early = recent - reach;
        auto sum = _mm_setzero_ps();

        for (size_t j = 0; j < numPairs; ++j)
            sum = _mm_add_ps (sum, _mm_mul_ps (_mm_add_ps (_mm_loadu_ps (early + j), _mm_loadu_ps (recent - j)),
                                               _mm_loadu_ps (pairTaps + 4 * j)));

        emit (i, sum);
    }
}

void EquirippleFirHalfBand::up (const float* const* input, float* const* output, size_t numChannels, size_t numSamples) noexcept
{
    // Odd output 2i + 1 takes the centre tap of the doubled-rate input 2i + 1 - reach, which is
    // input sample i - (reach - 1) / 2.
    const auto centreDelay = (std::ptrdiff_t) (upTaps.reach() - 1) / 2;

    for (size_t channel = 0; channel < numChannels; ++channel)
    {
        auto& history = upInput[channel];
        auto* x = history.block();
        std::copy (input[channel], input[channel] + numSamples, x);
        auto* out = output[channel];

        // The even outputs are the pairs' sums, the odd ones the centre tap alone; the output
        // buffer has room for a last group's overrun.
        sumPairs (x, numSamples, upTaps, [&] (size_t i, __m128 even)
        {
            const auto odd = _mm_mul_ps (_mm_loadu_ps (x + i - centreDelay), upTaps.centre);
            _mm_storeu_ps (out + 2 * i, _mm_unpacklo_ps (even, odd));
            _mm_storeu_ps (out + 2 * i + 4, _mm_unpackhi_ps (even, odd));
        });

        history.advance (numSamples);
    }
}

void EquirippleFirHalfBand::down (const float* const* input, float* const* output, size_t numChannels, size_t numSamples) noexcept
{
    const auto centreDelay = (std::ptrdiff_t) downCentreDelay();

    for (size_t channel = 0; channel < numChannels; ++channel)
    {
        auto* even = downEven[channel].block();
        auto* odd = downOdd[channel].block();
        const auto* in = input[channel];

        for (size_t i = 0; i < numSamples; ++i)
        {
            even[i] = in[2 * i];
            odd[i] = in[2 * i + 1];
        }

        // The output may be the host's buffer, which has no room to spare.
        auto* out = output[channel];
        sumPairs (even, numSamples, downTaps, [&] (size_t i, __m128 sum)
        {
            const auto result = _mm_add_ps (sum, _mm_mul_ps (_mm_loadu_ps (odd + i - centreDelay), downTaps.centre));

            if (i + 4 <= numSamples)
            {
                _mm_storeu_ps (out + i, result);
            }
            else
            {
                alignas (16) float lanes[4];
                _mm_store_ps (lanes, result);
                std::copy (lanes, lanes + (numSamples - i), out + i);
            }
        });

        downEven[channel].advance (numSamples);
        downOdd[channel].advance (numSamples);
    }
}

} // namespace amp_dsp
