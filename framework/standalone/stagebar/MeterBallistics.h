#pragma once

namespace amp_ui
{

/** How a level meter moves: the bar jumps up to each new peak and falls at 24 dB a second; a
    peak mark holds for 1.5 seconds before it falls the same way; the clip light comes on at a
    peak of full scale or more and stays on until it is cleared. Levels are dBFS, from -60 up
    to +6 (the processor may run over full scale before the device clips it). */
class MeterBallistics
{
public:
    static constexpr float floorDb = -60.0f;
    static constexpr float topDb = 6.0f;
    static constexpr float fallDbPerSecond = 24.0f;
    static constexpr double peakHoldSeconds = 1.5;

    /** The highest absolute sample since the last update, and the time since it. */
    void update (float peak, double elapsedSeconds);

    float getLevelDb() const noexcept { return levelDb; }
    float getPeakHoldDb() const noexcept { return peakHoldDb; }
    bool isClipped() const noexcept { return clipped; }
    void clearClip() noexcept { clipped = false; }

    /** Where a level sits between the floor (0) and the top (1). */
    static float proportionOf (float decibels) noexcept;

private:
    float levelDb = floorDb;
    float peakHoldDb = floorDb;
    double peakHeldFor = 0.0;
    bool clipped = false;
};

} // namespace amp_ui
