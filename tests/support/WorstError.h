#pragma once

/** The largest error met over a sweep and where it was met, for accuracy tests that report their
    worst case. */
struct WorstError
{
    double value = 0.0;
    double at = 0.0;

    void consider (double error, double where) noexcept
    {
        if (error > value)
        {
            value = error;
            at = where;
        }
    }
};
