#pragma once

#include "framework/dsp/StockImpulse.h"

#include <cstddef>

namespace amp_dsp
{

/** One of the product's three built-in cabinets: a 48 kHz mono 24-bit WAV image of 2048
    samples, embedded in the program. */
struct StockCabinet
{
    int index = 0;
    const char* choiceText = "";
    const std::byte* wavData = nullptr;
    int wavSize = 0;
};

/** The cabinet of index 0, 1 or 2; any other index gives cabinet 0. */
StockCabinet stockCabinet (int index);

/** The same cabinets in the loader's terms; the product hands this lookup to the processor base. */
StockImpulse stockCabinetImpulse (int index);

} // namespace amp_dsp
