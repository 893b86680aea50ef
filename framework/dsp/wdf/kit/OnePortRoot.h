#pragma once

#include "framework/dsp/wdf/kit/PortParent.h"

namespace amp_dsp::wdf::kit
{
/** What every one-port root of a tree shares: the tree below it, held by value and wired to the
    root whenever the root is built or copied, and the two waves at the root's port (a coming up
    from the tree, b sent back down). Assignment copies values only, so assigning one circuit to
    another gives it the other's complete state and keeps each one's wiring. */
template <typename T, typename Port>
class OnePortRoot : public PortParent
{
public:
    /** The tree below the root, held inside it. */
    Port& port() noexcept { return child; }
    const Port& port() const noexcept { return child; }

    T incidentWave() const noexcept { return a; }
    T reflectedWave() const noexcept { return b; }

protected:
    explicit OnePortRoot (const Port& tree) noexcept : child (tree) { child.connectParent (*this); }

    OnePortRoot (const OnePortRoot& other) noexcept : PortParent (other), child (other.child), a (other.a), b (other.b)
    {
        child.connectParent (*this);
    }

    OnePortRoot& operator= (const OnePortRoot&) noexcept = default;
    ~OnePortRoot() override = default;

    Port child;
    T a = T (0);
    T b = T (0);
};
} // namespace amp_dsp::wdf::kit
