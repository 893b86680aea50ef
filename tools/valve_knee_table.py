#!/usr/bin/env python3
"""Prints framework/dsp/wdf/ValveKneeTable.h: the pieces of the valve stage's knee.

The knee is k(w) = w (1 + w^2.2)^(-1/2.2). As a function of L = ln w it bends like e^L below
the knee and flattens to 1 above it, as smoothly as the Wright omega function does, so it is
tabulated the same way (tools/polynomial_pieces.py): over L in [-20, 4) in steps of 1/4, fitted to
k computed in 40-digit decimal arithmetic; its relative error stays below 1e-11. The C++ tests
check the knee against their own evaluation of the formula.
Usage: python3 tools/valve_knee_table.py > framework/dsp/wdf/ValveKneeTable.h
"""
import decimal

from polynomial_pieces import cpp_rows, print_header

START, STEP, PIECES = -20.0, 0.25, 96

decimal.getcontext().prec = 40


def knee(log_w):
    L = decimal.Decimal(log_w)
    p = (decimal.Decimal("2.2") * L).exp()
    return float((L - (1 + p).ln() / decimal.Decimal("2.2")).exp())


print_header("valve_knee_table.py", "amp_dsp::wdf::valve_knee_table", f"""inline constexpr double logStart = {START!r};
inline constexpr double inverseStep = {1.0 / STEP!r};
inline constexpr int numPieces = {PIECES};
inline constexpr kit::PolynomialPiece pieces[numPieces] = {{
{cpp_rows(knee, START, STEP, PIECES)}
}};""")
