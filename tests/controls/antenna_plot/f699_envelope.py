#!/usr/bin/env python3
"""Losses of the ITU-R F.699-7 reference envelope, computed from the
Recommendation's formulas, for the table in tst_plotenvelope.cpp.

Run: python3 f699_envelope.py  (prints one table row a line)
"""
import math


def envelope_gain(gain, beam_width, frequency, phi):
    d = 70.0 / beam_width  # diameter in wavelengths
    g1 = 2 + 15 * math.log10(d)
    phi_m = 20 / d * math.sqrt(gain - g1)
    phi_r = 15.85 * d ** -0.6
    phi_s = 144.5 * d ** -0.2
    if phi < phi_m:
        return gain - 0.0025 * (d * phi) ** 2
    if frequency < 1000:
        if phi < 100 / d:
            return g1
        if phi < phi_s:
            return 52 - 10 * math.log10(d) - 25 * math.log10(phi)
        return -2 - 5 * math.log10(d)
    if d > 100:
        if phi < phi_r:
            return g1
        if phi < 48:
            return 32 - 25 * math.log10(phi)
        return -10
    if phi < 100 / d:
        return g1
    if phi < 48:
        return 52 - 10 * math.log10(d) - 25 * math.log10(phi)
    return 10 - 10 * math.log10(d)


# (gain, beam width, frequency, point angles): the antennas worked through by hand.
CASES = [
    (10, 70, 500, [0, 1, 30, 56, 57, 100, 144, 145, 180, 215, 216, 359]),
    (35, 2, 7000, [0, 1, 2, 3, 47, 48, 180, 312, 359]),
    (45, 0.5, 18000, [0, 1, 10, 47, 48, 180, 350, 359]),
]

for gain, beam_width, frequency, angles in CASES:
    for i in angles:
        phi = i if i < 180 else 360 - i
        loss = gain - envelope_gain(gain, beam_width, frequency, phi)
        print(f'    {{{gain}, {beam_width}, {frequency}, {i}, {loss:.6f}}},')
