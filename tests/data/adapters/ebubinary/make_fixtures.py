#!/usr/bin/env python3
# Builds the EBU BC binary fixtures of this folder from the record layout:
#   cd tests/data/adapters/ebubinary && python3 make_fixtures.py
# two.bin: header "      3 stations", a mixed and a horizontal station, then
# blank records up to one block of 101 records.
import math
import struct

HEADER = 144
RECORD = 144
BLOCK = 101


def f32(value):
    return struct.unpack('<f', struct.pack('<f', value))[0]


def text(value, width):
    data = value.encode('cp1252')[:width]
    return data + b' ' * (width - len(data))


def header(count):
    head = ('%7d' % (count + 1)).encode('ascii')[-7:] + b' stations'
    return head + b' ' * (HEADER - len(head))


def record(country, site, operational, khz, a1, lon, lat, total, component, altitude, height,
           directional, apertures, vrp, pattern):
    lat32, lon32 = f32(lat), f32(lon)
    la, lo = math.radians(lat32), math.radians(lon32)
    x, y, z = math.cos(la) * math.cos(lo), math.cos(la) * math.sin(lo), math.sin(la)
    data = text(country, 3) + text(site, 20)
    data += struct.pack('<B', operational)
    data += struct.pack('<i', khz)
    data += struct.pack('<8f', a1, lon, lat, component, total, x, y, z)
    data += struct.pack('<hhhhh', altitude, height, directional, apertures, -vrp)
    data += struct.pack('<37h', *(pattern + [0]))
    assert len(data) == RECORD
    return data


def main():
    mixed = record('F', 'Béziers – Œil', 1, 97300, 80.5, 3.25, 43.5, 10.0, 8.0, 120, 45, 1, 2, 14,
                   [(i % 5) * 2 for i in range(36)])
    horizontal = record('G', 'HILLTOP', 0, 88100, 79.0, -1.75, 52.125, 5.5, 5.5, 300, 60, 0, 1, 8,
                        [0] * 36)
    blank = b'\0' * RECORD
    with open('two.bin', 'wb') as out:
        out.write(header(2) + mixed + horizontal + blank * (BLOCK - 2))


main()
