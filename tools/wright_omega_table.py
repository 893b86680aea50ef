#!/usr/bin/env python3
"""Prints framework/dsp/wdf/kit/WrightOmegaTable.h: the pieces of the Wright omega function.

omega(x) solves y + ln y = x. Over [-40, 8) (steps of 1/4, where omega bends like exp x) and
[8, 136) (steps of 2, where it is nearly x - ln x) it is tabulated as polynomial pieces
(tools/polynomial_pieces.py) whose relative error stays below 1e-11. omega itself is solved here
by Newton's method to full double precision; the C++ tests check the pieces against their own
solve.
Usage: python3 tools/wright_omega_table.py > framework/dsp/wdf/kit/WrightOmegaTable.h
"""
import math

from polynomial_pieces import cpp_rows, print_header

FINE_START, FINE_STEP, FINE_PIECES = -40.0, 0.25, 192
COARSE_START, COARSE_STEP, COARSE_PIECES = 8.0, 2.0, 64


def omega(x):
    y = math.exp(x) if x < 1.0 else x - math.log(x) + 0.5
    for _ in range(200):
        step = y * (x - y - math.log(y)) / (1.0 + y)
        y_next = y + step
        if y_next <= 0.0:
            y_next = 0.5 * y
        if abs(y_next - y) <= 1e-17 * y:
            return y_next
        y = y_next
    return y


print_header("wright_omega_table.py", "amp_dsp::wdf::kit::wright_omega_table", f"""inline constexpr double fineStart = {FINE_START!r};
inline constexpr double fineInverseStep = {1.0 / FINE_STEP!r};
inline constexpr int finePieces = {FINE_PIECES};
inline constexpr PolynomialPiece fine[finePieces] = {{
{cpp_rows(omega, FINE_START, FINE_STEP, FINE_PIECES)}
}};

inline constexpr double coarseStart = {COARSE_START!r};
inline constexpr double coarseInverseStep = {1.0 / COARSE_STEP!r};
inline constexpr int coarsePieces = {COARSE_PIECES};
inline constexpr PolynomialPiece coarse[coarsePieces] = {{
{cpp_rows(omega, COARSE_START, COARSE_STEP, COARSE_PIECES)}
}};""")
