/*
 * Synthetic signals are pushed through a PitchDetector in short blocks by listen, which keeps one
 * estimate per block with the time at which it was taken. The tests then judge that list in two
 * ways: how soon the readings settle on a note for good, and how far the worst later reading
 * strays in cents. Plucked strings, steady tones, a weak fundamental and inputs that should give
 * no pitch all follow this path. The reset test alone drives the detector directly.
 */
#include "framework/tuner/ChromaticNote.h"
#include "framework/tuner/PitchDetector.h"
#include "tests/support/SyntheticNotes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using test_support::SyntheticNotes;

constexpr double readingIntervalSeconds = 0.01;
constexpr double noiseBelowDb = 30.0;
constexpr double toleranceCents = 1.0;
constexpr double settlingLimitSeconds = 0.3;

double gainOf (double decibels) { return std::pow (10.0, decibels / 20.0); }
// A cent is 1/1200 of an octave, so +1200 doubles the frequency and negative cents lower it.
double detuned (double hz, double cents) { return hz * std::pow (2.0, cents / 1200.0); }

struct Reading
{
    double seconds;
    amp_dsp::PitchDetector::Estimate estimate;
};

/** Feeds the signal in 10 ms blocks, as the application's tuner does, and reads after each. */
std::vector<Reading> listen (const std::vector<float>& signal, double sampleRate)
{
    amp_dsp::PitchDetector detector (sampleRate);
    // The block follows the sample rate: 480 samples at 48 kHz, 441 at 44.1 kHz and 960 at 96 kHz.
    const auto block = (int) std::lround (readingIntervalSeconds * sampleRate);
    std::vector<Reading> readings;

    // Only whole blocks are pushed, so a remainder shorter than a block at the end of the signal
    // is never heard.
    for (int start = 0; start + block <= (int) signal.size(); start += block)
    {
        detector.push (signal.data() + start, block);
        // The time stamped on a reading is the end of its block, which counts the samples the
        // detector had to wait for. The first reading at 48 kHz is therefore at 0.01 s, not at 0.
        readings.push_back ({ (start + block) / sampleRate, detector.estimate() });
    }

    return readings;
}

/** Whether a reading shows the expected note within the tolerance of the expected cents. */
bool reads (const Reading& reading, int midiNote, double cents)
{
    if (! reading.estimate.hasPitch)
        return false;

    // Both the note number and the cents must agree, so a pitch an octave away fails even when its
    // cents are right.
    const auto note = amp_dsp::ChromaticNote::fromFrequency (reading.estimate.frequencyHz);
    return note.midiNote == midiNote && std::abs (note.cents - cents) <= toleranceCents;
}

/** The time after onset from which every reading up to the end shows the note; -1 if never. */
double settlingSeconds (const std::vector<Reading>& readings, double onsetSeconds, int midiNote, double cents)
{
    // Negative means "not settled at the moment", which also serves as the result when the last
    // reading is wrong or no reading follows the onset.
    auto settledSince = -1.0;
    for (const auto& reading : readings)
    {
        if (reading.seconds <= onsetSeconds)
            continue;

        // One wrong or missing reading discards the time found so far. With the onset at 1.0 s,
        // right readings from 1.10 s, a wrong one at 1.15 s and right ones from 1.16 s on give
        // 0.16, not 0.10.
        if (! reads (reading, midiNote, cents))
            settledSince = -1.0;
        else if (settledSince < 0.0)
            settledSince = reading.seconds - onsetSeconds;
    }
    return settledSince;
}

// A reading without a pitch counts as an error of 1.0e9 cents, so a dropout fails any tolerance
// instead of being passed over. With no reading at or after fromSeconds the result is 0, so the
// signal has to last longer than that.
double worstCentsErrorAfter (const std::vector<Reading>& readings, double fromSeconds, double trueHz)
{
    auto worst = 0.0;
    for (const auto& reading : readings)
        if (reading.seconds >= fromSeconds)
            worst = std::max (worst, reading.estimate.hasPitch ? std::abs (1200.0 * std::log2 (reading.estimate.frequencyHz / trueHz)) : 1.0e9);
    return worst;
}

// ---------------------------------------------------------------------------------------------
// Plucked notes: a note is played for a second, then the string is plucked again at the note
// under test, detuned by a known amount; the noise sits 30 dB below the new note's first second.

struct PluckCase
{
    const char* label;
    int midiNote;
    double detuneCents;
    double inharmonicity;
    double decaySeconds;
};

void PrintTo (const PluckCase& c, std::ostream* os) { *os << c.label; }

// Equal temperament from A4, note 69, at 440 Hz. Note 40 is 29 semitones lower, which gives about
// 82.41 Hz. The divisor has to stay a floating-point 12.0, because an integer division would drop
// the semitones within an octave.
double nominalHz (int midiNote) { return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0); }

class PluckedNotes : public ::testing::TestWithParam<PluckCase> {};

TEST_P (PluckedNotes, ReadTheDetunedNoteWithinOneCentWithin300Milliseconds)
{
    const auto& c = GetParam();
    constexpr double rate = 48000.0, onset = 1.0, length = 3.0;
    const auto trueHz = detuned (nominalHz (c.midiNote), c.detuneCents);

    std::vector<float> signal ((size_t) (length * rate), 0.0f);
    SyntheticNotes::PluckedString previous;
    // The earlier note lies five semitones and 31 cents above the nominal pitch of the note under
    // test. Neither its number nor its frequency can pass for the new one, so an estimate still
    // held from before the onset counts as not settled.
    previous.frequencyHz = detuned (nominalHz (c.midiNote + 5), 31.0);
    previous.inharmonicity = c.inharmonicity;
    SyntheticNotes::pluck (signal, rate, 0, previous, 1);

    SyntheticNotes::PluckedString string;
    string.frequencyHz = trueHz;
    string.inharmonicity = c.inharmonicity;
    string.decaySeconds = c.decaySeconds;
    SyntheticNotes::pluck (signal, rate, (int) (onset * rate), string, 2);
    // The noise comes last because its level is taken from the signal already written: the RMS of
    // the second starting at the onset, divided by 10^(30/20), about 31.6. Adding it earlier would
    // make the noise part of its own reference.
    SyntheticNotes::noise (signal, SyntheticNotes::rms (signal, (int) (onset * rate), (int) rate) / gainOf (noiseBelowDb), 3);

    const auto readings = listen (signal, rate);
    const auto settled = settlingSeconds (readings, onset, c.midiNote, c.detuneCents);

    // This check is needed beside the next one, since the -1 for "never settled" would satisfy an
    // upper limit of 0.3.
    EXPECT_GE (settled, 0.0) << "never settled on the note";
    EXPECT_LE (settled, settlingLimitSeconds);
    // From 1.3 s on, the error is measured directly against the true frequency, without going
    // through the note and its cents.
    EXPECT_LE (worstCentsErrorAfter (readings, onset + settlingLimitSeconds, trueHz), toleranceCents);
}

// MIDI notes: E1 28, B0 23, B1 35, D2 38, E2 40, A2 45, D3 50, G3 55, B3 59, E4 64, E6 88.
// Inharmonicity of wound guitar strings is about 1e-4, of plain ones less, of bass strings more.
INSTANTIATE_TEST_SUITE_P (
    Strings, PluckedNotes,
    ::testing::Values (
        PluckCase { "StandardLowE2Minus12Cents", 40, -12.3, 1.0e-4, 1.5 },
        PluckCase { "StandardA2Plus7Cents", 45, 7.5, 1.0e-4, 1.5 },
        PluckCase { "StandardD3InTune", 50, 0.0, 8.0e-5, 1.4 },
        PluckCase { "StandardG3Minus31Cents", 55, -31.0, 4.0e-5, 1.2 },
        PluckCase { "StandardB3Plus2Cents", 59, 2.4, 3.0e-5, 1.1 },
        PluckCase { "StandardHighE4Minus44Cents", 64, -44.0, 2.0e-5, 1.0 },
        PluckCase { "DropD2Plus19Cents", 38, 19.0, 1.2e-4, 1.6 },
        PluckCase { "SevenStringLowB1Minus6Cents", 35, -6.1, 1.5e-4, 1.8 },
        PluckCase { "BassLowE1Plus3Cents", 28, 3.3, 2.5e-4, 2.5 },
        PluckCase { "BassLowE1Minus25Cents", 28, -25.0, 3.0e-4, 2.5 },
        PluckCase { "FiveStringBassLowB0Minus9Cents", 23, -9.0, 4.0e-4, 2.5 },
        PluckCase { "HighE6TwentyFourthFretPlus15Cents", 88, 15.0, 2.0e-5, 0.6 }),
    [] (const auto& row) { return std::string (row.param.label); });

// ---------------------------------------------------------------------------------------------
// Steady tones across the range, with noise 30 dB below the tone.

struct SteadyCase
{
    double frequencyHz;
    double sampleRate;
    bool pureSine;
};

void PrintTo (const SteadyCase& c, std::ostream* os) { *os << c.frequencyHz << " Hz at " << c.sampleRate; }

class SteadyTones : public ::testing::TestWithParam<SteadyCase> {};

TEST_P (SteadyTones, ReadWithinOneCentInNoise30DecibelsBelow)
{
    const auto& c = GetParam();
    // As many samples as the rate has per second, so each tone lasts one second and is judged over
    // its last 0.7 s.
    std::vector<float> signal ((size_t) c.sampleRate, 0.0f);
    SyntheticNotes::steadyTone (signal, c.sampleRate, c.frequencyHz,
                                c.pureSine ? std::vector<double> { 0.3 } : std::vector<double> { 0.3, 0.2, 0.15, 0.1, 0.08, 0.05 });
    SyntheticNotes::noise (signal, SyntheticNotes::rms (signal, 0, (int) signal.size()) / gainOf (noiseBelowDb), 4);

    const auto readings = listen (signal, c.sampleRate);
    EXPECT_LE (worstCentsErrorAfter (readings, settlingLimitSeconds, c.frequencyHz), toleranceCents);
}

INSTANTIATE_TEST_SUITE_P (
    Range, SteadyTones,
    ::testing::Values (SteadyCase { 30.0, 48000.0, true }, SteadyCase { 30.0, 48000.0, false }, SteadyCase { 41.2, 48000.0, false },
                       SteadyCase { 65.0, 48000.0, false }, SteadyCase { 110.0, 48000.0, false }, SteadyCase { 233.1, 48000.0, false },
                       SteadyCase { 440.0, 48000.0, true }, SteadyCase { 700.0, 48000.0, false }, SteadyCase { 1046.5, 48000.0, false },
                       SteadyCase { 1500.0, 48000.0, true }, SteadyCase { 1500.0, 48000.0, false },
                       SteadyCase { 30.0, 44100.0, false }, SteadyCase { 1500.0, 44100.0, false },
                       SteadyCase { 82.41, 96000.0, false }, SteadyCase { 1500.0, 96000.0, true }),
    [] (const auto& row)
    {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them to
        // be unique. Tenths of a hertz avoid the decimal point, as in "412dHzAt48000Harmonic" for
        // 41.2 Hz, and the ending separates the two 1500 Hz rows at 48 kHz.
        return std::to_string ((int) std::lround (row.param.frequencyHz * 10)) + "dHzAt" + std::to_string ((int) row.param.sampleRate)
             + (row.param.pureSine ? "Sine" : "Harmonic");
    });

// ---------------------------------------------------------------------------------------------

TEST (PitchDetector, TakesTheFundamentalWhenTheOctaveAboveIsFarLouder)
{
    constexpr double rate = 48000.0;
    std::vector<float> signal ((size_t) rate, 0.0f);
    // The second amplitude is eight times the first, about 18 dB more, so a detector that follows
    // the strongest partial would read 1200 cents too high.
    SyntheticNotes::steadyTone (signal, rate, 82.41, { 0.05, 0.4, 0.2, 0.1 });

    const auto readings = listen (signal, rate);
    EXPECT_LE (worstCentsErrorAfter (readings, settlingLimitSeconds, 82.41), toleranceCents);
}

struct QuietCase
{
    const char* label;
    double toneDbfs;   // below -200: no tone
    double noiseDbfs;  // below -200: no noise
};

void PrintTo (const QuietCase& c, std::ostream* os) { *os << c.label; }

class NoPitch : public ::testing::TestWithParam<QuietCase> {};

TEST_P (NoPitch, ShowsNoNote)
{
    constexpr double rate = 48000.0;
    std::vector<float> signal ((size_t) rate, 0.0f);
    if (GetParam().toneDbfs > -200.0)
        SyntheticNotes::steadyTone (signal, rate, 110.0, { gainOf (GetParam().toneDbfs) });
    if (GetParam().noiseDbfs > -200.0)
        SyntheticNotes::noise (signal, gainOf (GetParam().noiseDbfs), 5);

    // Every reading counts here, including those from the first blocks, when the detector has
    // heard very little.
    for (const auto& reading : listen (signal, rate))
        EXPECT_FALSE (reading.estimate.hasPitch) << "at " << reading.seconds << " s: " << reading.estimate.frequencyHz << " Hz";
}

INSTANTIATE_TEST_SUITE_P (
    Inputs, NoPitch,
    ::testing::Values (QuietCase { "Silence", -300.0, -300.0 }, QuietCase { "NoiseAtMinus20Dbfs", -300.0, -20.0 },
                       QuietCase { "NoiseAtMinus50Dbfs", -300.0, -50.0 }, QuietCase { "ToneBelowTheFloor", -80.0, -300.0 }),
    [] (const auto& row) { return std::string (row.param.label); });

TEST (PitchDetector, ForgetsTheOldInputOnReset)
{
    constexpr double rate = 48000.0;
    std::vector<float> signal ((size_t) (0.5 * rate), 0.0f);
    SyntheticNotes::steadyTone (signal, rate, 220.0, { 0.3 });

    amp_dsp::PitchDetector detector (rate);
    detector.push (signal.data(), (int) signal.size());
    // Without a pitch before the reset, the check after it would hold for a detector that had
    // never found one.
    ASSERT_TRUE (detector.estimate().hasPitch);

    detector.reset();
    EXPECT_FALSE (detector.estimate().hasPitch);
}

} // namespace
