/*
 * Reads back exactly 1 or 0, taken from get().
 */
#include "framework/processor/TwoStateParameter.h"

namespace amp_ui
{

float TwoStateParameter::getValue() const
{
    return get() ? 1.0f : 0.0f;
}

} // namespace amp_ui
