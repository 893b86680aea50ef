/*
 * Feeds fixed figures to StatusLine::text and compares the whole line, so spacing, separators and
 * rounding are all covered without a device.
 */
#include "framework/standalone/StatusLine.h"

#include <gtest/gtest.h>

namespace
{

using Figures = amp_ui::StatusLine::Figures;

struct TitleCase
{
    // In order: whether a device is open, type name, sample rate in Hz, buffer size, I/O latency
    // and DSP latency, the last three in samples.
    Figures figures;
    const char* expected;
};

class StatusLineText : public ::testing::TestWithParam<TitleCase> {};

TEST_P (StatusLineText, ShowsNameTypeRateBufferAndLatencies)
{
    EXPECT_EQ (amp_ui::StatusLine::text (GetParam().figures), GetParam().expected);
}

// Latencies in ms worked out by hand: 400 / 48 = 8.33, 3 / 48 = 0.0625, 384 / 48 = 8.0,
// 1024 / 44.1004 = 23.22, 7 / 44.1 = 0.159.
INSTANTIATE_TEST_SUITE_P (
    Titles, StatusLineText,
    ::testing::Values (
        TitleCase { { false, {}, 0.0, 0, 0, 0 }, "Ostravel  [No Audio Device]" },
        TitleCase { { false, "ASIO", 48000.0, 128, 400, 3 }, "Ostravel  [No Audio Device]" },
        TitleCase { { true, "ASIO", 48000.0, 128, 400, 3 },
                    "Ostravel  |  ASIO  |  48000 Hz / 128 smp  |  I/O: 8.3 ms, DSP: 0.1 ms" },
        TitleCase { { true, "JACK", 48000.0, 128, 384, 0 },
                    "Ostravel  |  JACK  |  48000 Hz / 128 smp  |  I/O: 8.0 ms, DSP: 0.0 ms" },
        TitleCase { { true, "Windows Audio (Low Latency Mode)", 44100.4, 1024, 1024, 7 },
                    "Ostravel  |  Windows Audio (Low Latency Mode)  |  44100 Hz / 1024 smp  |  I/O: 23.2 ms, DSP: 0.2 ms" },
        TitleCase { { true, "ALSA", 44100.5, 64, 0, 0 },
                    "Ostravel  |  ALSA  |  44101 Hz / 64 smp  |  I/O: 0.0 ms, DSP: 0.0 ms" },
        TitleCase { { true, "ASIO", 0.0, 512, 400, 3 },
                    "Ostravel  |  ASIO  |  0 Hz / 512 smp  |  I/O: 0.0 ms, DSP: 0.0 ms" }));

} // namespace
