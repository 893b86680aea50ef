#pragma once

namespace amp_ui::StandaloneSettingsKeys
{

inline constexpr const char* audioSetup = "audioSetup";
inline constexpr const char* upgradedToAsioDefault = "upgradedToAsioDefault";

} // namespace amp_ui::StandaloneSettingsKeys
