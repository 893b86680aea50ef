/*
 * Maps a cabinet number to its embedded WAV data; the second lookup builds on the first, so both
 * treat an index alike.
 */
#include "product/cabinets/StockCabinet.h"

#include "CabinetData.h"

namespace amp_dsp
{

namespace
{
    const std::byte* bytes (const char* data) noexcept
    {
        return reinterpret_cast<const std::byte*> (data);
    }
}

StockCabinet stockCabinet (int index)
{
    switch (index)
    {
        case 1:  return { 1, "1x12 Open Alnico", bytes (CabinetData::_1x12_Open_Alnico_wav), CabinetData::_1x12_Open_Alnico_wavSize };
        case 2:  return { 2, "4x12 Closed Heavy", bytes (CabinetData::_4x12_Closed_Heavy_wav), CabinetData::_4x12_Closed_Heavy_wavSize };
        // The returned index is the cabinet actually chosen, not the one asked for: 7 or -1 comes
        // back as 0.
        default: return { 0, "1x12 Open Ceramic", bytes (CabinetData::_1x12_Open_Ceramic_wav), CabinetData::_1x12_Open_Ceramic_wavSize };
    }
}

StockImpulse stockCabinetImpulse (int index)
{
    const auto cabinet = stockCabinet (index);
    return { cabinet.choiceText, cabinet.wavData, cabinet.wavSize };
}

} // namespace amp_dsp
