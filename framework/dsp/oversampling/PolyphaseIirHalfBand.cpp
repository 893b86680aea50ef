/*
 * Doubles and halves the sample rate with two parallel chains of all-pass sections, a direct and a
 * delayed one. Lanes 0 and 1 of each register hold channel 0's direct and delayed path, lanes 2
 * and 3 channel 1's, so one pass serves both paths and both channels. Each call picks a loop
 * compiled for its section count, which loads the states, runs the block and stores them back.
 * States carry over between blocks, so blocks must come in order, with reset between unrelated
 * signals. The merged mono loops advance the same states of two stages as separate calls would.
 */
#include "framework/dsp/oversampling/PolyphaseIirHalfBand.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace amp_dsp
{

namespace
{
    /** Low-frequency delay of the all-pass (a + z^-2) / (1 + a z^-2), in samples. */
    double allPassDelay (double a) noexcept
    {
        // With a = 0 the section is a plain two-sample delay and gives 2; with a = 1 it passes its
        // input through and gives 0; a = 1/3 gives 1.
        return 2.0 * (1.0 - a) / (1.0 + a);
    }

    /** Calls function with the section count as a constant, so a path's state stays in registers. */
    template <size_t Count = 1, typename Function>
    void withSectionCount (size_t sections, Function&& function) noexcept
    {
        // Ends the recursion at compile time. A count of 0 or above maximumSections matches no
        // case, and function is not called.
        if constexpr (Count <= PolyphaseIirHalfBand::maximumSections)
        {
            if (sections == Count)
                function (std::integral_constant<size_t, Count> {});
            else
                withSectionCount<Count + 1> (sections, std::forward<Function> (function));
        }
    }

    /** JUCE's stage snaps its states to zero within 1e-8 after every block (NaN too), which ends
        the tails of silence; so does this one, for the same results. */
    __m128 snappedToZero (__m128 state) noexcept
    {
        // Both comparisons are false for NaN, so its mask is zero like that of a tiny value: 5e-9
        // and NaN become 0, while -2e-8 stays.
        const auto outside = _mm_or_ps (_mm_cmplt_ps (state, _mm_set1_ps (-1.0e-8f)), _mm_cmpgt_ps (state, _mm_set1_ps (1.0e-8f)));
        return _mm_and_ps (state, outside);
    }

    /** Lanes 0 and 1 from the first, 2 and 3 from the second: a mono block leaves channel 1 alone. */
    __m128 firstChannelFrom (__m128 updated, __m128 kept) noexcept
    {
        return _mm_shuffle_ps (updated, kept, _MM_SHUFFLE (3, 2, 1, 0));
    }

    /** A filter's sections held in registers while a block runs through them. */
    template <size_t Sections>
    struct SectionsInRegisters
    {
        SectionsInRegisters (const __m128* coefficients, const __m128* states) noexcept
        {
            for (size_t s = 0; s < Sections; ++s)
            {
                alpha[s] = coefficients[s];
                state[s] = states[s];
            }
        }

        /** One sample through every section, each as JUCE's stage runs it. */
        __m128 process (__m128 value) noexcept
        {
            for (size_t s = 0; s < Sections; ++s)
            {
                // The state is one step old at the lower rate, which is the z^-2 of the higher
                // one, so a single value per section is enough. With alpha 0.5 and state 0, inputs
                // 1 and 0 give out 0.5 and state 0.75, then out 0.75 and state -0.375.
                const auto out = _mm_add_ps (_mm_mul_ps (alpha[s], value), state[s]);
                // Uses the section's input and its new output, so value may be overwritten only
                // after this.
                state[s] = _mm_sub_ps (value, _mm_mul_ps (alpha[s], out));
                value = out;
            }
            return value;
        }

        // The stage's own states stay as they were until this runs, so a loop must call it after
        // its last sample or the next block starts from old states. In mono, lanes 2 and 3 have
        // run on copies of channel 0, and the stored ones are kept instead.
        void storeInto (__m128* states, bool stereo) const noexcept
        {
            for (size_t s = 0; s < Sections; ++s)
                states[s] = snappedToZero (stereo ? state[s] : firstChannelFrom (state[s], states[s]));
        }

        __m128 alpha[Sections], state[Sections];
    };
}

PolyphaseIirHalfBand::Paths::Paths (float transitionWidth, float stopbandDecibels)
{
    const auto design = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDecibels);

    // The delayed path starts with its one-sample delay, which the stage applies itself.
    std::vector<float> direct, delayed;
    for (auto* section : design.directPath)
        direct.push_back (section->coefficients[0]);
    for (int i = 1; i < design.delayedPath.size(); ++i)
        delayed.push_back (design.delayedPath.getObjectPointer (i)->coefficients[0]);

    // The direct path sets the section count and the delayed one is padded up to it, so it must
    // not be the longer.
    jassert (direct.size() >= delayed.size() && direct.size() <= maximumSections);
    sections = std::min (direct.size(), maximumSections);

    // A section with coefficient 1 and no state passes its input through exactly.
    for (size_t s = 0; s < sections; ++s)
    {
        // Padding works because out = 1 * value + 0 and the new state is value - out = 0, so the
        // state never leaves zero.
        const auto late = s < delayed.size() ? delayed[s] : 1.0f;
        coefficients[s] = _mm_setr_ps (direct[s], late, direct[s], late);
        states[s] = _mm_setzero_ps();
    }

    // The two paths' phases average at low frequencies.
    auto directDelay = 0.0, delayedDelay = 1.0;
    for (auto a : direct)
        directDelay += allPassDelay (a);
    // The sum starts from 1 for the one-sample delay left out of the sections. Padding needs no
    // term, as a coefficient of 1 has no delay.
    for (auto a : delayed)
        delayedDelay += allPassDelay (a);
    // In samples at the higher rate. A direct section of 0.25 gives 1.2 and a delayed one of 0.6
    // gives 1 + 0.5, so the delay is 1.35.
    delay = 0.5 * (directDelay + delayedDelay);
}

PolyphaseIirHalfBand::PolyphaseIirHalfBand (float transitionWidthUp, float stopbandDecibelsUp,
                                            float transitionWidthDown, float stopbandDecibelsDown)
    : upPaths (transitionWidthUp, stopbandDecibelsUp),
      downPaths (transitionWidthDown, stopbandDecibelsDown)
{
}

float PolyphaseIirHalfBand::getLatencyInSamples() const noexcept
{
    return (float) upPaths.delay + (float) downPaths.delay;
}

void PolyphaseIirHalfBand::prepare (size_t, size_t)
{
    // No state depends on the block size, and both channels always have their lanes, so neither
    // argument is needed.
    reset();
}

void PolyphaseIirHalfBand::reset() noexcept
{
    for (auto* paths : { &upPaths, &downPaths })
        std::fill (paths->states, paths->states + maximumSections, _mm_setzero_ps());

    // Otherwise the first output after a reset would still hold half of the old delayed path's
    // last value.
    downDelays = _mm_setzero_ps();
}

template <size_t Sections, bool Stereo>
void PolyphaseIirHalfBand::upThrough (const float* const* input, float* const* output, size_t numSamples) noexcept
{
    SectionsInRegisters<Sections> sections (upPaths.coefficients, upPaths.states);
    const auto* left = input[0];
    // In mono the right pointers repeat the left ones, so the second entries of input and output
    // are not read and may be null.
    const auto* right = input[Stereo ? 1 : 0];
    auto* leftOut = output[0];
    auto* rightOut = output[Stereo ? 1 : 0];

    for (size_t i = 0; i < numSamples; ++i)
    {
        // Each sample goes into both paths, which run at the lower rate and give outputs 2i and 2i
        // + 1. All-passes have unity gain, so a steady input keeps its level with no factor of
        // two.
        const auto value = sections.process (_mm_setr_ps (left[i], left[i], right[i], right[i]));

        // The direct path gives the even output, the delayed path the odd one.
        _mm_storel_pi (reinterpret_cast<__m64*> (leftOut + 2 * i), value);
        if constexpr (Stereo)
            _mm_storeh_pi (reinterpret_cast<__m64*> (rightOut + 2 * i), value);
    }

    sections.storeInto (upPaths.states, Stereo);
}

template <size_t Sections, bool Stereo>
void PolyphaseIirHalfBand::downThrough (const float* const* input, float* const* output, size_t numSamples) noexcept
{
    SectionsInRegisters<Sections> sections (downPaths.coefficients, downPaths.states);
    const auto* left = input[0];
    const auto* right = input[Stereo ? 1 : 0];
    auto* leftOut = output[0];
    auto* rightOut = output[Stereo ? 1 : 0];
    const auto half = _mm_set1_ps (0.5f);
    // Carries the delayed path's last output over from the block before, so that sample 0 joins on
    // without a break.
    auto previous = downDelays;

    for (size_t i = 0; i < numSamples; ++i)
    {
        // Even input into the direct path, odd into the delayed one.
        const auto pair = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (left + 2 * i));
        // The right channel's pair fills lanes 2 and 3; in mono it is the left pair again.
        const auto value = sections.process (_mm_loadh_pi (pair, reinterpret_cast<const __m64*> (right + 2 * i)));

        // The delayed path's output of the sample before, plus the direct path's, halved.
        const auto delayed = _mm_shuffle_ps (previous, previous, _MM_SHUFFLE (3, 3, 1, 1));
        // Lane 0 becomes (previous lane 1 + value lane 0) / 2, and lane 2 likewise from lanes 3
        // and 2. A previous 0.4 and a direct 0.6 give 0.5.
        const auto result = _mm_mul_ps (_mm_add_ps (delayed, value), half);
        leftOut[i] = _mm_cvtss_f32 (result);
        if constexpr (Stereo)
            rightOut[i] = _mm_cvtss_f32 (_mm_movehl_ps (result, result));

        previous = value;
    }

    sections.storeInto (downPaths.states, Stereo);
    // Stored without snapping: it is only added to the next output and never fed back, so it
    // cannot leave a tail.
    downDelays = Stereo ? previous : firstChannelFrom (previous, downDelays);
}

template <size_t Sections, size_t HigherSections>
void PolyphaseIirHalfBand::upMonoThenThroughWith (PolyphaseIirHalfBand& higher, const float* input, float* output, size_t numSamples) noexcept
{
    // Both stages' states are held in registers at once and stored separately at the end, so
    // higher must be another object than this one.
    SectionsInRegisters<Sections> sections (upPaths.coefficients, upPaths.states);
    SectionsInRegisters<HigherSections> higherSections (higher.upPaths.coefficients, higher.upPaths.states);

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto value = sections.process (_mm_set1_ps (input[i]));
        // Lane 0 of value is this stage's even output and lane 1 its odd one. Each is spread over
        // the lanes as the higher stage's next input, even first, since the higher states advance
        // with each call. Input i thus fills outputs 4i to 4i + 3.
        const auto even = higherSections.process (_mm_shuffle_ps (value, value, _MM_SHUFFLE (0, 0, 0, 0)));
        _mm_storel_pi (reinterpret_cast<__m64*> (output + 4 * i), even);
        const auto odd = higherSections.process (_mm_shuffle_ps (value, value, _MM_SHUFFLE (1, 1, 1, 1)));
        _mm_storel_pi (reinterpret_cast<__m64*> (output + 4 * i + 2), odd);
    }

    sections.storeInto (upPaths.states, false);
    higherSections.storeInto (higher.upPaths.states, false);
}

template <size_t HigherSections, size_t Sections>
void PolyphaseIirHalfBand::downMonoAfterWith (PolyphaseIirHalfBand& higher, const float* input, float* output, size_t numSamples) noexcept
{
    SectionsInRegisters<HigherSections> higherSections (higher.downPaths.coefficients, higher.downPaths.states);
    SectionsInRegisters<Sections> sections (downPaths.coefficients, downPaths.states);
    const auto half = _mm_set1_ps (0.5f);
    // Each stage remembers its own last output, as the two run at different rates: the higher
    // one's is replaced twice per output sample, this one's once.
    auto higherLast = higher.downDelays;
    auto last = downDelays;

    // As down runs it: the direct path's output plus the delayed path's of the sample before, halved.
    const auto downStep = [half] (auto& stageSections, __m128& stageLast, __m128 pair)
    {
        const auto value = stageSections.process (pair);
        // Read before stageLast is replaced, or the delayed path would lose its one-sample delay.
        const auto delayed = _mm_shuffle_ps (stageLast, stageLast, _MM_SHUFFLE (3, 3, 1, 1));
        stageLast = value;
        return _mm_cvtss_f32 (_mm_mul_ps (_mm_add_ps (delayed, value), half));
    };

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto* four = input + 4 * i;
        // Four input samples become two at the middle rate and then one output. first must be
        // computed before second, because second uses the delayed output that first leaves in
        // higherLast.
        const auto first = downStep (higherSections, higherLast, _mm_setr_ps (four[0], four[1], four[0], four[1]));
        const auto second = downStep (higherSections, higherLast, _mm_setr_ps (four[2], four[3], four[2], four[3]));
        output[i] = downStep (sections, last, _mm_setr_ps (first, second, first, second));
    }

    higherSections.storeInto (higher.downPaths.states, false);
    sections.storeInto (downPaths.states, false);
    // Channel 1's lanes keep their values, so a later stereo block finds them as the last stereo
    // one left them.
    higher.downDelays = firstChannelFrom (higherLast, higher.downDelays);
    downDelays = firstChannelFrom (last, downDelays);
}

void PolyphaseIirHalfBand::upMonoThenThrough (PolyphaseIirHalfBand& higher, const float* input, float* output, size_t numSamples) noexcept
{
    // The two stages may have different section counts, so the nested calls compile one loop for
    // each combination and choose among them once per block.
    withSectionCount (upPaths.sections, [&] (auto sections)
    {
        withSectionCount (higher.upPaths.sections, [&] (auto higherSections)
        {
            upMonoThenThroughWith<decltype (sections)::value, decltype (higherSections)::value> (higher, input, output, numSamples);
        });
    });
}

void PolyphaseIirHalfBand::downMonoAfter (PolyphaseIirHalfBand& higher, const float* input, float* output, size_t numSamples) noexcept
{
    withSectionCount (higher.downPaths.sections, [&] (auto higherSections)
    {
        withSectionCount (downPaths.sections, [&] (auto sections)
        {
            downMonoAfterWith<decltype (higherSections)::value, decltype (sections)::value> (higher, input, output, numSamples);
        });
    });
}

void PolyphaseIirHalfBand::up (const float* const* input, float* const* output, size_t numChannels, size_t numSamples) noexcept
{
    withSectionCount (upPaths.sections, [&] (auto sections)
    {
        // Decided here, outside the loop, so that the channel count is a compile-time constant
        // within it.
        if (numChannels > 1)
            upThrough<decltype (sections)::value, true> (input, output, numSamples);
        else
            upThrough<decltype (sections)::value, false> (input, output, numSamples);
    });
}

void PolyphaseIirHalfBand::down (const float* const* input, float* const* output, size_t numChannels, size_t numSamples) noexcept
{
    // The down filter is designed apart from the up filter, so its own section count must choose
    // the loop.
    withSectionCount (downPaths.sections, [&] (auto sections)
    {
        if (numChannels > 1)
            downThrough<decltype (sections)::value, true> (input, output, numSamples);
        else
            downThrough<decltype (sections)::value, false> (input, output, numSamples);
    });
}

} // namespace amp_dsp
