#pragma once

namespace amp_dsp::wdf::kit
{
/** What an element is connected to: an adaptor or a root. It is told when the element's port
    resistance changes, which happens only when a component value changes, never per sample. */
class PortParent
{
public:
    virtual ~PortParent() = default;
    virtual void portResistanceChanged() noexcept = 0;

protected:
    PortParent() = default;
    PortParent (const PortParent&) = default;
    PortParent& operator= (const PortParent&) = default;
};
} // namespace amp_dsp::wdf::kit
