/*
 * Measures a half-band oversampler against juce::dsp::Oversampling for exact equality, against a
 * double-precision direct-form model of the same filter design, and with sines for pass-band level
 * and alias rejection. The processing tests go up, change the top-rate block in place and come
 * down into the base-rate block; the down call takes no top-rate argument, so it depends on the up
 * call before it. Filter state carries over from block to block, so two oversamplers can be
 * compared only if they receive matching sequences of blocks and resets. A Configuration selects
 * the number of stages, each doubling the rate, the filter type and the channels.
 */
#include "framework/dsp/oversampling/HalfBandOversampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace
{
using amp_dsp::HalfBandOversampler;
using Filter = HalfBandOversampler::Filter;
using JuceOversampling = juce::dsp::Oversampling<float>;

constexpr size_t maximumBlock = 128;
constexpr double twoPi = 6.283185307179586;

struct Configuration
{
    // The exponent of the rate: 3 stages give a factor of 8.
    size_t stages;
    Filter filter;
    size_t channels;

    size_t factor() const { return (size_t) 1 << stages; }
};

// Two stages of the IIR type on one channel give "4xIirMono". GoogleTest uses these as parameter
// names, so they must stay unique within a suite and free of spaces and punctuation. A channel
// count other than 1 reads as Stereo.
std::string nameOf (const Configuration& c)
{
    return std::to_string (c.factor()) + "x" + (c.filter == Filter::polyphaseIir ? "Iir" : "LinearPhase")
           + (c.channels == 1 ? "Mono" : "Stereo");
}

// GoogleTest finds this overload through the argument's namespace and prints the readable name in
// failure messages in place of the raw bytes of the struct.
void PrintTo (const Configuration& c, std::ostream* os)
{
    *os << nameOf (c);
}

JuceOversampling::FilterType juceTypeOf (Filter filter)
{
    return filter == Filter::polyphaseIir ? JuceOversampling::filterHalfBandPolyphaseIIR
                                          : JuceOversampling::filterHalfBandFIREquiripple;
}

/** Noise with a guitar's level, the same on every run. */
juce::AudioBuffer<float> noise (size_t channels, size_t samples, unsigned seed)
{
    // One generator runs through the channels in turn, so left and right carry different noise and
    // an exchange of channels shows up in the comparisons.
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> level (-0.5f, 0.5f);
    juce::AudioBuffer<float> buffer ((int) channels, (int) samples);
    for (size_t c = 0; c < channels; ++c)
        for (size_t i = 0; i < samples; ++i)
            buffer.setSample ((int) c, (int) i, level (random));
    return buffer;
}

/** What the engine would do in between: something nonlinear, so down-sampling has images to remove. */
void saturate (juce::dsp::AudioBlock<float>& block)
{
    // The block is a view, so writing through it changes the top-rate samples where they lie, and
    // the following down call picks them up. An input of 0.5 becomes tanh (1.5), about 0.905.
    for (size_t c = 0; c < block.getNumChannels(); ++c)
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            block.getChannelPointer (c)[i] = std::tanh (3.0f * block.getChannelPointer (c)[i]);
}

class HalfBandOversamplerConfigurations : public testing::TestWithParam<Configuration>
{
};

TEST_P (HalfBandOversamplerConfigurations, GivesJuceOversamplingsResultsToTheBitWhateverTheBlocks)
{
    const auto& c = GetParam();
    HalfBandOversampler ours (c.channels, c.stages, c.filter);
    // The two flags ask for maximum quality and no rounding of the latency to whole samples.
    // Integer latency would add a fractional delay, and the outputs could no longer agree sample
    // by sample.
    JuceOversampling juce (c.channels, c.stages, juceTypeOf (c.filter), true, false);
    ours.initProcessing (maximumBlock);
    juce.initProcessing (maximumBlock);

    // Block sizes a host may send, silence long enough for the filters' states to die away, and a
    // reset on the way.
    const size_t blockSizes[] { 128, 1, 7, 64, 100, 3, 128, 33, 2, 127, 128, 128, 128, 128, 128, 128, 128, 5, 128, 128 };
    // The blocks use 1750 of these 2560 samples. The silence covers samples 400 to 1699, so noise
    // returns within the last block and shows whether both sides wake up from silence alike.
    auto input = noise (c.channels, 2560, 7);
    input.clear (400, 1300);
    size_t position = 0;

    for (size_t b = 0; b < std::size (blockSizes); ++b)
    {
        // At this point 1489 samples have passed and the input is still silent. Both sides must
        // reset before the same block, or their filter states would part.
        if (b == 17)
        {
            ours.reset();
            juce.reset();
        }

        const auto channels = c.channels;
        juce::AudioBuffer<float> ourBlock ((int) channels, (int) blockSizes[b]), juceBlock ((int) channels, (int) blockSizes[b]);
        for (size_t ch = 0; ch < channels; ++ch)
        {
            // Each side needs its own copy because the down call writes its result over the input
            // block.
            ourBlock.copyFrom ((int) ch, 0, input, (int) ch, (int) position, (int) blockSizes[b]);
            juceBlock.copyFrom ((int) ch, 0, input, (int) ch, (int) position, (int) blockSizes[b]);
        }
        position += blockSizes[b];

        juce::dsp::AudioBlock<float> ourIn (ourBlock), juceIn (juceBlock);
        auto ourUp = ours.processSamplesUp (ourIn);
        auto juceUp = juce.processSamplesUp (juceIn);
        ASSERT_EQ (ourUp.getNumChannels(), channels);
        ASSERT_EQ (ourUp.getNumSamples(), blockSizes[b] * c.factor());

        // The top-rate blocks are compared before saturation, so a mismatch in the up filters is
        // reported there and not as a later error in the down path.
        for (size_t ch = 0; ch < channels; ++ch)
            for (size_t i = 0; i < ourUp.getNumSamples(); ++i)
                ASSERT_EQ (ourUp.getSample ((int) ch, (int) i), juceUp.getSample ((int) ch, (int) i))
                    << "up, block " << b << ", channel " << ch << ", sample " << i;

        saturate (ourUp);
        saturate (juceUp);
        ours.processSamplesDown (ourIn);
        juce.processSamplesDown (juceIn);

        for (size_t ch = 0; ch < channels; ++ch)
            for (size_t i = 0; i < blockSizes[b]; ++i)
                ASSERT_EQ (ourBlock.getSample ((int) ch, (int) i), juceBlock.getSample ((int) ch, (int) i))
                    << "down, block " << b << ", channel " << ch << ", sample " << i;
    }
}

/** Up and down through the oversampler, saturating in between; returns the block. */
juce::AudioBuffer<float> roundTrip (HalfBandOversampler& oversampler, const juce::AudioBuffer<float>& input)
{
    // Working on a copy keeps the input intact, which lets the same noise be sent through several
    // oversamplers and more than once.
    auto buffer = input;
    juce::dsp::AudioBlock<float> block (buffer);
    auto top = oversampler.processSamplesUp (block);
    saturate (top);
    oversampler.processSamplesDown (block);
    return buffer;
}

class HalfBandOversamplerStereo : public testing::TestWithParam<Configuration>
{
};

// The stereo oversampler receives before, the mono block, after, and after again. Its right
// channel must equal that of an oversampler which never got the mono block, and its left that of a
// mono oversampler fed the left channel of the whole sequence. This holds only if a one-channel
// block advances the first channel's filters and leaves the second's state untouched.
TEST_P (HalfBandOversamplerStereo, AMonoBlockLeavesTheSecondChannelWhereItWas)
{
    const auto& c = GetParam();
    HalfBandOversampler stereo (2, c.stages, c.filter), skipping (2, c.stages, c.filter), mono (1, c.stages, c.filter);
    for (auto* oversampler : { &stereo, &skipping, &mono })
        oversampler->initProcessing (maximumBlock);

    // The middle block has one channel and 50 samples, so it differs from its neighbours in length
    // as well as in channel count.
    const auto before = noise (2, maximumBlock, 1), between = noise (1, 50, 2), after = noise (2, maximumBlock, 3);
    const auto leftOf = [] (const juce::AudioBuffer<float>& stereoBlock)
    {
        juce::AudioBuffer<float> left (1, stereoBlock.getNumSamples());
        left.copyFrom (0, 0, stereoBlock, 0, 0, stereoBlock.getNumSamples());
        return left;
    };
    const auto beforeLeft = leftOf (before), afterLeft = leftOf (after);

    for (const auto* block : { &before, &between, &after })
        roundTrip (stereo, *block);
    const auto result = roundTrip (stereo, after);

    roundTrip (skipping, before);
    roundTrip (skipping, after);
    const auto expectedRight = roundTrip (skipping, after);

    for (const auto* block : { &beforeLeft, &between, &afterLeft })
        roundTrip (mono, *block);
    const auto expectedLeft = roundTrip (mono, afterLeft);

    for (size_t i = 0; i < maximumBlock; ++i)
    {
        ASSERT_EQ (result.getSample (0, (int) i), expectedLeft.getSample (0, (int) i)) << "left, sample " << i;
        ASSERT_EQ (result.getSample (1, (int) i), expectedRight.getSample (1, (int) i)) << "right, sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (StereoFactorsAndFilters,
                          HalfBandOversamplerStereo,
                          testing::Values (Configuration { 1, Filter::polyphaseIir, 2 }, Configuration { 3, Filter::polyphaseIir, 2 },
                                           Configuration { 2, Filter::equirippleFir, 2 }, Configuration { 3, Filter::equirippleFir, 2 }),
                          [] (const auto& testInfo) { return nameOf (testInfo.param); });

TEST_P (HalfBandOversamplerConfigurations, ReportsTheLatencyOfJuceOversampling)
{
    const auto& c = GetParam();
    const HalfBandOversampler ours (c.channels, c.stages, c.filter);
    const JuceOversampling juce (c.channels, c.stages, juceTypeOf (c.filter), true, false);

    // Two latencies within the tolerance can still round apart, as 4.49996 and 4.50004 do, so the
    // whole-sample values are compared separately. Neither object has had initProcessing called,
    // so the latency must be known from construction.
    EXPECT_NEAR (ours.getLatencyInSamples(), juce.getLatencyInSamples(), 1.0e-4f);
    EXPECT_EQ (std::round (ours.getLatencyInSamples()), std::round (juce.getLatencyInSamples()));
    EXPECT_EQ (ours.getOversamplingFactor(), c.factor());
}

/** Amplitude of a sine after the round trip, measured over the second half of the run, once the
    filters settled; the sine makes a whole number of periods there, so the measure is exact. */
double roundTripAmplitude (HalfBandOversampler& oversampler, int periodsPerHalf)
{
    const size_t length = 8192;
    juce::AudioBuffer<float> buffer (1, (int) length);
    for (size_t i = 0; i < length; ++i)
        buffer.setSample (0, (int) i, (float) std::sin (twoPi * periodsPerHalf * (double) i / (double) (length / 2)));

    // The length is 64 full blocks. Each sub-block refers to the buffer's own memory, so the round
    // trip's output replaces the sine it was made from.
    for (size_t start = 0; start < length; start += maximumBlock)
    {
        auto block = juce::dsp::AudioBlock<float> (buffer).getSubBlock (start, maximumBlock);
        oversampler.processSamplesUp (block);
        oversampler.processSamplesDown (block);
    }

    auto energy = 0.0;
    for (size_t i = length / 2; i < length; ++i)
        energy += (double) buffer.getSample (0, (int) i) * buffer.getSample (0, (int) i);
    // A sine's mean square is half its squared amplitude, hence the factor 2: a unit sine sums to
    // 2048 over 4096 samples, and sqrt (2 * 2048 / 4096) gives 1.
    return std::sqrt (2.0 * energy / (double) (length / 2));
}

/** The peak a tone at the top rate keeps after down-sampling alone. */
double toneLeftAfterDown (HalfBandOversampler& oversampler, double frequency, double topRate)
{
    juce::AudioBuffer<float> buffer (1, (int) maximumBlock);
    juce::dsp::AudioBlock<float> block (buffer);
    auto peak = 0.0;
    // Counts top-rate samples across all blocks to keep the sine's phase continuous. Restarting it
    // in each block would add jumps whose wide spectrum reaches the pass band and hides the
    // rejection being measured.
    size_t n = 0;

    for (int b = 0; b < 64; ++b)
    {
        // The up call serves only to obtain the top-rate block; the tone overwrites what the up
        // filters produced, so just the down filters shape the result.
        auto top = oversampler.processSamplesUp (block);
        for (size_t i = 0; i < top.getNumSamples(); ++i, ++n)
            top.setSample (0, (int) i, (float) std::sin (twoPi * frequency / topRate * (double) n));

        oversampler.processSamplesDown (block);
        // The first 32 blocks, 4096 base-rate samples, let the filters settle, so the transient of
        // the tone's onset does not count towards the peak.
        if (b >= 32)
            for (size_t i = 0; i < block.getNumSamples(); ++i)
                peak = std::max (peak, (double) std::abs (block.getSample (0, (int) i)));
    }

    return peak;
}

TEST_P (HalfBandOversamplerConfigurations, KeepsTheAudioBandAndRejectsWhatWouldAlias)
{
    const auto& c = GetParam();
    // One channel whatever the configuration says, because the measuring helpers work on
    // single-channel buffers.
    HalfBandOversampler oversampler (1, c.stages, c.filter);
    oversampler.initProcessing (maximumBlock);

    // About 105 Hz, 1 kHz, 10 kHz and 18 kHz at 48 kHz.
    for (const auto periods : { 9, 85, 853, 1536 })
    {
        // Clears what the previous frequency left in the filters, so that each measurement starts
        // from rest.
        oversampler.reset();
        // A tolerance of 0.01 dB allows an amplitude between about 0.9989 and 1.0012.
        EXPECT_NEAR (juce::Decibels::gainToDecibels (roundTripAmplitude (oversampler, periods)), 0.0, 0.01)
            << periods * 48000.0 / 4096.0 << " Hz";
    }

    // Between the base rate's Nyquist and the first stage's stop band edge lies the transition.
    for (const auto frequency : { 27000.0, 30000.0, 40000.0 })
    {
        oversampler.reset();
        // At a base rate of 48 kHz these tones would fold to 21, 18 and 8 kHz, all within the
        // audio band. Below -70 dB means a peak under about 0.00032; a peak of zero is reported as
        // JUCE's floor of -100 dB and passes too.
        EXPECT_LT (juce::Decibels::gainToDecibels (toneLeftAfterDown (oversampler, frequency, 48000.0 * (double) c.factor())), -70.0)
            << frequency << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (AllFactorsAndFilters,
                          HalfBandOversamplerConfigurations,
                          testing::Values (Configuration { 1, Filter::polyphaseIir, 1 }, Configuration { 2, Filter::polyphaseIir, 1 },
                                           Configuration { 3, Filter::polyphaseIir, 1 }, Configuration { 1, Filter::equirippleFir, 1 },
                                           Configuration { 2, Filter::equirippleFir, 1 }, Configuration { 3, Filter::equirippleFir, 1 },
                                           Configuration { 1, Filter::polyphaseIir, 2 }, Configuration { 3, Filter::polyphaseIir, 2 },
                                           Configuration { 2, Filter::equirippleFir, 2 }, Configuration { 3, Filter::equirippleFir, 2 }),
                          [] (const auto& testInfo) { return nameOf (testInfo.param); });

//==============================================================================
/** The half-band low-pass of one stage as a direct-form filter in double precision, from the
    same design as the stage but without its structure: the FIR's full list of taps, or the
    polyphase IIR's two all-pass paths multiplied out into one transfer function in z^-1,
    0.5 (A0(z^2) + z^-1 A1(z^2)). */
struct DirectForm
{
    // Coefficients in rising powers of z^-1. The leading denominator coefficient must be 1, since
    // filter() does not divide by it; the default denominator of just that 1 makes a plain FIR.
    std::vector<double> numerator, denominator { 1.0 };

    std::vector<double> filter (const std::vector<double>& x) const
    {
        // Starts from rest: the bound k <= n drops terms before the first sample, which amounts to
        // zeros there. Outputs are computed in order because the feedback sum reads earlier values
        // of y.
        std::vector<double> y (x.size());
        for (size_t n = 0; n < x.size(); ++n)
        {
            auto sum = 0.0;
            for (size_t k = 0; k < numerator.size() && k <= n; ++k)
                sum += numerator[k] * x[n - k];
            for (size_t k = 1; k < denominator.size() && k <= n; ++k)
                sum -= denominator[k] * y[n - k];
            y[n] = sum;
        }
        return y;
    }
};

// Polynomial product by convolving the coefficients: { 1, 2 } times { 3, 4 } gives { 3, 10, 8 }.
// Both lists must hold at least one coefficient, or the size would be wrong.
std::vector<double> multiply (const std::vector<double>& p, const std::vector<double>& q)
{
    std::vector<double> product (p.size() + q.size() - 1);
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = 0; j < q.size(); ++j)
            product[i + j] += p[i] * q[j];
    return product;
}

DirectForm directForm (Filter filter, float transitionWidth, float stopbandDecibels)
{
    using Design = juce::dsp::FilterDesign<float>;
    DirectForm form;

    if (filter == Filter::equirippleFir)
    {
        const auto taps = Design::designFIRLowpassHalfBandEquirippleMethod (transitionWidth, stopbandDecibels);
        const auto* raw = taps->getRawCoefficients();
        // A filter of order n has n + 1 taps. They are copied into the vector, so the form does
        // not depend on the design object after the return.
        form.numerator.assign (raw, raw + taps->getFilterOrder() + 1);
        return form;
    }

    const auto design = Design::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDecibels);
    // The delayed path's numerator starts as { 0, 1 }, which is the z^-1 in front of A1. The other
    // three start as the constant 1, the neutral element for the multiplications below.
    std::vector<double> directNum { 1.0 }, directDen { 1.0 }, delayedNum { 0.0, 1.0 }, delayedDen { 1.0 };
    for (int i = 0; i < design.alpha.size(); ++i)
    {
        // The coefficient is rounded to single precision and then widened, so the model uses a
        // float's coefficient value but does its arithmetic in double.
        const double a = (float) design.alpha[i];
        auto& num = i % 2 == 0 ? directNum : delayedNum;
        auto& den = i % 2 == 0 ? directDen : delayedDen;
        // Each coefficient a contributes the all-pass section (a + z^-2) / (1 + a z^-2), even
        // indices to the direct path and odd ones to the delayed path.
        num = multiply (num, { a, 0.0, 1.0 });
        den = multiply (den, { 1.0, 0.0, a });
    }

    // Brings both paths over the common denominator. With a single coefficient a, the direct
    // product is { a, 0, 1 } and the delayed one { 0, 1, 0, a }, so the halved sum is { a, 1, 1, a
    // } / 2 over { 1, 0, a }, whose gain at DC is 1.
    auto sum = multiply (directNum, delayedDen);
    const auto other = multiply (delayedNum, directDen);
    // The products can differ in length, as 3 and 4 in that example. Taking the maximum pads the
    // sum with zeros and never cuts it.
    sum.resize (std::max (sum.size(), other.size()));
    for (size_t k = 0; k < other.size(); ++k)
        sum[k] += other[k];
    for (auto& b : sum)
        b *= 0.5;

    form.numerator = sum;
    form.denominator = multiply (directDen, delayedDen);
    return form;
}

struct StageDesign
{
    DirectForm up, down;
};

/** The stage design rule of juce::dsp::Oversampling at maximum quality. */
StageDesign stageDesign (Filter filter, size_t n)
{
    // Index 0 is the stage next to the base rate, where the signal can reach almost to Nyquist, so
    // its transition is half as wide: 0.05 up and 0.06 down against 0.10 and 0.12 later. Each
    // further stage relaxes the stop band by 10 dB, from -90 to -80 to -70 dB on the way up.
    const auto widening = n == 0 ? 0.5f : 1.0f;
    return { directForm (filter, 0.10f * widening, -90.0f + 10.0f * (float) n),
             directForm (filter, 0.12f * widening, -75.0f + 10.0f * (float) n) };
}

/** Zeros between the samples, then twice the low-pass. */
std::vector<double> referenceUp (const DirectForm& lowPass, const std::vector<double>& x)
{
    std::vector<double> stuffed (2 * x.size());
    // Inserting zeros halves the pass-band level, and the factor 2 restores it: { 1, 3 } becomes {
    // 2, 0, 6, 0 }.
    for (size_t i = 0; i < x.size(); ++i)
        stuffed[2 * i] = 2.0 * x[i];
    return lowPass.filter (stuffed);
}

/** The low-pass, then every other sample. */
std::vector<double> referenceDown (const DirectForm& lowPass, const std::vector<double>& x)
{
    const auto filtered = lowPass.filter (x);
    std::vector<double> y (x.size() / 2);
    // Keeps the even indices, the same positions at which referenceUp places its input samples;
    // taking the odd ones would shift the result by one top-rate sample.
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = filtered[2 * i];
    return y;
}

class HalfBandOversamplerAgainstDirectForm : public testing::TestWithParam<Configuration>
{
};

// The reference filters the whole signal in one run while the oversampler works through it in 8
// blocks, so filter state lost at a block boundary would show up as well as a wrong response.
TEST_P (HalfBandOversamplerAgainstDirectForm, UpAndDownAreTheZeroStuffedAndDecimatedLowPasses)
{
    const auto& c = GetParam();
    HalfBandOversampler oversampler (1, c.stages, c.filter);
    oversampler.initProcessing (maximumBlock);

    const size_t length = 1024;
    const auto input = noise (1, length, 11);
    std::vector<double> signal (input.getReadPointer (0), input.getReadPointer (0) + length);
    std::vector<StageDesign> designs;
    for (size_t n = 0; n < c.stages; ++n)
        designs.push_back (stageDesign (c.filter, n));

    for (const auto& design : designs)
        signal = referenceUp (design.up, signal);
    // Copied before the tanh below changes the signal, because the up path is checked against the
    // unsaturated samples.
    const auto expectedTop = signal;
    for (auto& x : signal)
        x = std::tanh (3.0 * x);
    // The stages come down in reverse order, since the last one up holds the highest rate. Testing
    // before decrementing lets the unsigned counter visit 2, 1, 0 and stop without wrapping.
    for (auto n = c.stages; n-- > 0;)
        signal = referenceDown (designs[n].down, signal);

    juce::AudioBuffer<float> buffer (input);
    for (size_t start = 0; start < length; start += maximumBlock)
    {
        auto block = juce::dsp::AudioBlock<float> (buffer).getSubBlock (start, maximumBlock);
        auto top = oversampler.processSamplesUp (block);
        for (size_t i = 0; i < top.getNumSamples(); ++i)
        {
            // Position in the whole top-rate signal: with a factor of 4, sample 5 of the block
            // starting at 128 is number 517.
            const auto k = start * c.factor() + i;
            ASSERT_NEAR (top.getSample (0, (int) i), expectedTop[k], 2.0e-5) << "up, sample " << k;
        }

        saturate (top);
        oversampler.processSamplesDown (block);
    }

    for (size_t i = 0; i < length; ++i)
        ASSERT_NEAR (buffer.getSample (0, (int) i), signal[i], 2.0e-5) << "down, sample " << i;
}

INSTANTIATE_TEST_SUITE_P (AllFactorsAndFilters,
                          HalfBandOversamplerAgainstDirectForm,
                          testing::Values (Configuration { 1, Filter::polyphaseIir, 1 }, Configuration { 2, Filter::polyphaseIir, 1 },
                                           Configuration { 3, Filter::polyphaseIir, 1 }, Configuration { 1, Filter::equirippleFir, 1 },
                                           Configuration { 2, Filter::equirippleFir, 1 }, Configuration { 3, Filter::equirippleFir, 1 }),
                          [] (const auto& testInfo) { return nameOf (testInfo.param); });

} // namespace
