"""Fits a smooth positive function as polynomial pieces, for the tables of the C++ circuits.

Each piece covers one step of the argument and is a polynomial of degree DEGREE in the position t
in [0, 1] across it, fitted by least squares at Chebyshev points with weights 1 / f, so that its
relative error is what is kept small. framework/dsp/wdf/kit/PolynomialPieces.h evaluates them.
"""
import numpy as np

DEGREE = 7


def piece_coefficients(f, start, step):
    nodes = 4 * (DEGREE + 1)
    t = 0.5 - 0.5 * np.cos((2.0 * np.arange(nodes) + 1.0) * np.pi / (2.0 * nodes))
    t = np.concatenate(([0.0], t, [1.0]))
    y = np.array([f(start + step * ti) for ti in t])
    return np.polynomial.polynomial.polyfit(t, y, DEGREE, w=1.0 / y)


def cpp_rows(f, start, step, count):
    """The pieces from start onwards as C++ initialisers of PolynomialPiece, one per line."""
    rows = []
    for i in range(count):
        c = piece_coefficients(f, start + i * step, step)
        rows.append("    { { " + ", ".join(repr(float(v)) for v in c) + " } },")
    return "\n".join(rows)
