#!/usr/bin/env python3
"""Prints the coefficients of the kit's tanh below |x| = 0.5: tanh x = x + x^3 P(x^2).

P, of degree 9 in s = x^2 over [0, 1/4], is fitted to (tanh x - x) / x^3 taken in 50-digit decimal
arithmetic, by least squares at Chebyshev points reweighted towards the smallest worst error
(Lawson's method), the error weighted by s as it reaches tanh. Prints the worst error of the
double-precision evaluation in ulp, then the coefficients.
Usage: python3 tools/tanh_polynomial.py
"""
import decimal

import numpy as np

DEGREE = 9
NODES = 200

decimal.getcontext().prec = 50


def p_exact(s):
    x = decimal.Decimal(s).sqrt()
    e = (2 * x).exp()
    return float(((e - 1) / (e + 1) - x) / (x * x * x))


u = 0.5 - 0.5 * np.cos((2.0 * np.arange(NODES) + 1.0) * np.pi / (2.0 * NODES))  # u = 4 s in [0, 1]
s = 0.25 * u
target = np.array([p_exact(v) for v in s])
weights = np.ones_like(s)
for _ in range(30):
    fit = np.polynomial.polynomial.polyfit(u, target, DEGREE, w=np.sqrt(weights) * s)
    error = np.abs(np.polynomial.polynomial.polyval(u, fit) - target) * s
    weights *= np.maximum(error / np.max(error), 1.0e-3)
    weights *= len(weights) / np.sum(weights)
coefficients = fit * 4.0 ** np.arange(DEGREE + 1)

L = np.longdouble
xs = np.concatenate([np.linspace(1.0e-4, 0.5, 400001), np.geomspace(1.0e-9, 1.0e-4, 2000)])
s2 = xs * xs
result = xs + (xs * s2) * np.polynomial.polynomial.polyval(s2, coefficients)
reference = np.tanh(xs.astype(L))
worst = np.max(np.abs(result.astype(L) - reference) / np.spacing(np.abs(reference.astype(float))))
print(f"worst error {float(worst):.3f} ulp")
print(",\n".join(repr(float(c)) for c in coefficients))
