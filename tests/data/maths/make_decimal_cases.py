#!/usr/bin/env python3
"""Writes decimal_cases.txt, the expected results of RoundTo and FMod.

Each operand is first taken at 15 significant digits, then the arithmetic runs
in decimal with 28 digits, as the helpers define it.
Run: python3 make_decimal_cases.py > decimal_cases.txt
"""
from decimal import Decimal, getcontext, ROUND_DOWN

getcontext().prec = 28
DECIMAL_MAX = Decimal("79228162514264337593543950335")


def dec(x):
    return Decimal(format(x, ".15g"))


def round_to(v, n):
    d = dec(v)
    scaled = d.scaleb(n)
    if abs(d) > DECIMAL_MAX or abs(scaled) > DECIMAL_MAX:
        return "overflow"
    half = Decimal("0.5") if d > 0 else Decimal("-0.5") if d < 0 else Decimal(0)
    t = (scaled + half).to_integral_value(rounding=ROUND_DOWN)
    return repr(float(t.scaleb(-n)) + 0.0)


def fmod(a, b):
    da, db = dec(a), dec(b)
    if db == 0:
        return "divzero"
    q = (da / db).to_integral_value(rounding=ROUND_DOWN)
    return repr(float(da - q * db) + 0.0)


ROUND_CASES = [
    (2.675, 2), (-2.5, 0), (2.5, 0), (3.5, 0), (0.5, 0), (-0.5, 0), (0.0, 3),
    (1234.5, -2), (1250.0, -2), (-1250.0, -2), (1.005, 2), (0.285, 2), (1.45, 1),
    (-1.45, 1), (123.456789, 4), (99.995, 2), (1e-10, 5), (0.1 + 0.2, 15),
    (0.30000000000000004, 16), (8.345, 2), (-8.345, 2), (1e20, 2), (5e27, 1),
    (1e28, 1), (-1e29, 0), (987654321.123456, 3), (0.0049, 2), (-0.0049, 2),
    (45.0000000000001, 10), (6.5e-5, 5),
]

FMOD_CASES = [
    (0.3, 0.1), (-7.0, 3.0), (7.0, -3.0), (5.5, 2.0), (1.0, 0.1), (0.7, 0.2),
    (10.0, 3.0), (-0.5, 0.3), (370.5, 360.0), (1e15, 7.0), (2.5, 0.0), (0.0, 5.0),
    (123.456, 0.001), (-725.25, 360.0), (1.1, 0.25),
]

print("# op\ta\tb\texpected")
for v, n in ROUND_CASES:
    print(f"RoundTo\t{v!r}\t{n}\t{round_to(v, n)}")
for a, b in FMOD_CASES:
    print(f"FMod\t{a!r}\t{b!r}\t{fmod(a, b)}")
