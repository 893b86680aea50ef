#!/usr/bin/env python3
"""Prints framework/dsp/wdf/ValveKneeTable.h: the pieces of the valve stage's knee.

The knee is k(w) = w (1 + w^2.2)^(-1/2.2). It is tabulated by octaves of w, from 2^-29 to 2^6,
each octave cut into 2^3 pieces of equal width (tools/polynomial_pieces.py), so that a piece and
the position across it are bit fields of w itself: the C++ needs no logarithm to find them. Fitted
to k computed in 40-digit decimal arithmetic, the relative error stays below 2e-13. The C++ tests
check the knee against their own evaluation of the formula.
Usage: python3 tools/valve_knee_table.py > framework/dsp/wdf/ValveKneeTable.h
"""
import decimal

from polynomial_pieces import cpp_rows, print_header

FIRST_OCTAVE, OCTAVES, PIECE_BITS = -29, 35, 3

decimal.getcontext().prec = 40


def knee(w):
    W = decimal.Decimal(w)
    return float(W * ((1 + (decimal.Decimal("2.2") * W.ln()).exp()).ln() / decimal.Decimal("-2.2")).exp())


rows = "\n".join(cpp_rows(knee, 2.0**octave, 2.0**octave / 2**PIECE_BITS, 2**PIECE_BITS)
                 for octave in range(FIRST_OCTAVE, FIRST_OCTAVE + OCTAVES))

print_header("valve_knee_table.py", "amp_dsp::wdf::valve_knee_table", f"""inline constexpr int firstOctave = {FIRST_OCTAVE};
inline constexpr int numOctaves = {OCTAVES};
inline constexpr int pieceBits = {PIECE_BITS}; // each octave has 2^pieceBits pieces
inline constexpr int numPieces = numOctaves << pieceBits;
inline constexpr kit::PolynomialPiece pieces[numPieces] = {{
{rows}
}};""")
