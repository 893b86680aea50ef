#pragma once

namespace amp_dsp
{

/** A built-in impulse response as the loader sees it: the name it shows for the slot and a
    complete WAV file image that lives as long as the program. */
struct StockImpulse
{
    const char* name = "";
    const void* wavData = nullptr;
    int wavSize = 0;
};

/** The product's built-in impulse responses by stock index. Every index gives an entry (an index
    out of range gives the first one), so the loader never checks the index itself. */
using StockImpulseLookup = StockImpulse (*) (int index);

} // namespace amp_dsp
