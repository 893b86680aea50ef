#!/usr/bin/env python3
"""Prints framework/dsp/wdf/kit/TanhTable.h: the pieces of the hyperbolic tangent from 0.5 up.

tanh x = 1 - 2 / (e^2x + 1) is tabulated as polynomial pieces (tools/polynomial_pieces.py) over
[0.5, 20.5) in steps of 1/8, fitted to values computed in 40-digit decimal arithmetic; its relative
error stays below 1e-14. From 20.5 on tanh rounds to 1. The C++ tests check the pieces against
their own evaluation of the definition.
Usage: python3 tools/tanh_table.py > framework/dsp/wdf/kit/TanhTable.h
"""
import decimal

from polynomial_pieces import cpp_rows, print_header

START, STEP, PIECES = 0.5, 0.125, 160

decimal.getcontext().prec = 40


def tanh(x):
    e = (2 * decimal.Decimal(x)).exp()
    return float(1 - 2 / (e + 1))


print_header("tanh_table.py", "amp_dsp::wdf::kit::tanh_table", f"""inline constexpr double start = {START!r};
inline constexpr double inverseStep = {1.0 / STEP!r};
inline constexpr int numPieces = {PIECES};
inline constexpr PolynomialPiece pieces[numPieces] = {{
{cpp_rows(tanh, START, STEP, PIECES)}
}};""")
