#pragma once

#include "framework/dsp/wdf/kit/PortParent.h"

#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

namespace amp_dsp::wdf::kit
{
/** R-type adaptor at the root of a tree (Werner et al.): an arbitrary reciprocal network joining
    its ports, described by a scattering matrix S so that the waves sent to the ports are b = S a,
    a being the waves the ports reflect towards it. ImpedancePolicy::portResistanceChanged (adaptor)
    runs whenever a port's resistance changes. */
template <typename T, typename ImpedancePolicy, typename... Ports>
class RtypeRootAdaptor final : public PortParent
{
public:
    static constexpr std::size_t numPorts = sizeof...(Ports);
    using Vector = std::array<T, numPorts>;
    using Matrix = std::array<Vector, numPorts>;

    explicit RtypeRootAdaptor (const Ports&... children) noexcept : ports (children...) { connectChildren(); }

    RtypeRootAdaptor (const RtypeRootAdaptor& other) noexcept
        : PortParent (other),
          ports (other.ports),
          scattering (other.scattering),
          incoming (other.incoming),
          outgoing (other.outgoing)
    {
        connectChildren();
    }

    RtypeRootAdaptor& operator= (const RtypeRootAdaptor&) noexcept = default;

    void portResistanceChanged() noexcept override { ImpedancePolicy::portResistanceChanged (*this); }

    /** Port k's element, held inside the adaptor. */
    template <std::size_t k>
    auto& port() noexcept
    {
        return std::get<k> (ports);
    }

    template <std::size_t k>
    const auto& port() const noexcept
    {
        return std::get<k> (ports);
    }

    void setScatteringMatrix (const Matrix& matrix) noexcept { scattering = matrix; }
    const Matrix& getScatteringMatrix() const noexcept { return scattering; }

    /** One sample: waves up from every port, b = S a, waves back down to every port. */
    void evaluate() noexcept
    {
        gather (std::index_sequence_for<Ports...> {});

        for (std::size_t i = 0; i < numPorts; ++i)
        {
            T sum = T (0);
            for (std::size_t k = 0; k < numPorts; ++k)
                sum += scattering[i][k] * incoming[k];
            outgoing[i] = sum;
        }

        scatter (std::index_sequence_for<Ports...> {});
    }

    /** The wave port k reflected towards the adaptor in the latest evaluation. */
    T incomingWave (std::size_t k) const noexcept { return incoming[k]; }
    /** The wave the adaptor sent to port k in the latest evaluation. */
    T outgoingWave (std::size_t k) const noexcept { return outgoing[k]; }

private:
    void connectChildren() noexcept
    {
        std::apply ([this] (auto&... child) { (child.connectParent (*this), ...); }, ports);
    }

    template <std::size_t... k>
    void gather (std::index_sequence<k...>) noexcept
    {
        ((incoming[k] = std::get<k> (ports).reflected()), ...);
    }

    template <std::size_t... k>
    void scatter (std::index_sequence<k...>) noexcept
    {
        (std::get<k> (ports).incident (outgoing[k]), ...);
    }

    std::tuple<Ports...> ports;
    Matrix scattering {};
    Vector incoming {};
    Vector outgoing {};
};
} // namespace amp_dsp::wdf::kit
