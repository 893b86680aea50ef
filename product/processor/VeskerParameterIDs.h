/*
 * The strings that identify the amplifier parameters; saved states refer to them, so changing one
 * loses its stored value.
 */
#pragma once

namespace VeskerParameterIDs
{

inline constexpr const char* channel = "vesker_channel";
inline constexpr const char* gain = "vesker_gain";
inline constexpr const char* bass = "vesker_bass";
inline constexpr const char* treble = "vesker_treble";
inline constexpr const char* topCut = "vesker_top_cut";
inline constexpr const char* master = "vesker_master";

} // namespace VeskerParameterIDs
