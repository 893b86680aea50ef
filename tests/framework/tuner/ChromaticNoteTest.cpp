/*
 * Checks how a frequency becomes a note name, an octave and a distance in cents, and how that
 * distance is written as text. The naming runs from a table with one test for each row. Rows away
 * from a note's exact pitch get their frequency from centsAbove, so the expected cents can be read
 * from the row itself.
 */
#include "framework/tuner/ChromaticNote.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

struct NoteCase
{
    const char* label;
    double frequencyHz;
    const char* name;
    int octave;
    double cents;
};

// GoogleTest finds this overload by the argument's type and prints the label in place of the
// struct's raw bytes.
void PrintTo (const NoteCase& c, std::ostream* os) { *os << c.label; }

class ChromaticNoteNaming : public ::testing::TestWithParam<NoteCase> {};

TEST_P (ChromaticNoteNaming, NamesTheNearestNoteAndItsDistanceInCents)
{
    const auto note = amp_dsp::ChromaticNote::fromFrequency (GetParam().frequencyHz);
    EXPECT_EQ (note.name(), GetParam().name);
    EXPECT_EQ (note.octave(), GetParam().octave);
    EXPECT_NEAR (note.cents, GetParam().cents, 1.0e-3);  // the frequencies are given to six or seven figures
}

TEST (ChromaticNote, WritesCentsWithASignAndOneDecimal)
{
    // The sign follows the rounded value: 0.04 and -0.04 both become "0.0" without one, while 0.05
    // rounds up to "+0.1".
    const std::pair<double, const char*> cases[] { { 3.24, "+3.2" }, { -11.06, "-11.1" }, { -0.04, "0.0" }, { 0.04, "0.0" },
                                                    { 0.05, "+0.1" }, { 49.96, "+50.0" }, { -50.0, "-50.0" } };
    for (const auto& [cents, text] : cases)
        EXPECT_EQ ((amp_dsp::ChromaticNote { 69, cents }.centsText()), text) << cents;
}

// 440 Hz raised by 51 cents is 440 * 2^(51 / 1200), about 453.15 Hz.
double centsAbove (double hz, double cents) { return hz * std::pow (2.0, cents / 1200.0); }

// Semitones are 100 cents apart, so the name changes halfway: 49 cents above A is still A, while
// 51 above is A# less 49. Octave numbers change at C, which is why the note just below C4 is B3.
INSTANTIATE_TEST_SUITE_P (
    Notes, ChromaticNoteNaming,
    ::testing::Values (
        NoteCase { "A4", 440.0, "A", 4, 0.0 },
        NoteCase { "GuitarLowE", 82.40689, "E", 2, 0.0 },
        NoteCase { "BassFiveStringLowB", 30.86771, "B", 0, 0.0 },
        NoteCase { "A0", 27.5, "A", 0, 0.0 },
        NoteCase { "C4", 261.62557, "C", 4, 0.0 },
        NoteCase { "B3IsBelowC4", 246.94165, "B", 3, 0.0 },
        NoteCase { "ASharp4", 466.16376, "A#", 4, 0.0 },
        NoteCase { "A4Plus49Cents", centsAbove (440.0, 49.0), "A", 4, 49.0 },
        NoteCase { "A4Minus49Cents", centsAbove (440.0, -49.0), "A", 4, -49.0 },
        NoteCase { "A4Plus51CentsIsASharpMinus49", centsAbove (440.0, 51.0), "A#", 4, -49.0 },
        NoteCase { "DropDMinus12Cents", centsAbove (73.41619, -12.0), "D", 2, -12.0 },
        NoteCase { "E6", 1318.5102, "E", 6, 0.0 },
        NoteCase { "CMinus1", 8.175799, "C", -1, 0.0 }),
    [] (const auto& row) { return std::string (row.param.label); });

} // namespace
