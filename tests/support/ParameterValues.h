#pragma once

#include "framework/processor/AmpPluginProcessorBase.h"

namespace test_support
{

/** Moves a parameter to a value in its own units, notifying the processor as a host would. */
inline void setPlainValue (amp_ui::AmpPluginProcessorBase& processor, const char* id, float plainValue)
{
    auto& parameter = *processor.apvts.getParameter (id);
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}

} // namespace test_support
