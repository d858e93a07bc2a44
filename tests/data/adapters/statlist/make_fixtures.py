#!/usr/bin/env python3
# Builds the Stat List fixtures of this folder from the record layout:
#   cd tests/data/adapters/statlist && python3 make_fixtures.py
# three.stn: written on 02/01/21 with the header text "CORVADINE TEST"; a UK
#   Radio 1 station (horizontal, 12 dB notch, 150 m at every bearing), a UK
#   Classic FM station (mixed, 36 effective heights) and a French station
#   (vertical, Windows-1252 name).
# band.stn: four UK records "HILLTOP-LB" at 87.5, 87.6, 107.9 and 108 MHz.
import math
import struct

SIZE = 160


def text(value, width):
    data = value.encode('cp1252')[:width]
    return data + b' ' * (width - len(data))


def header(count, date, note):
    data = struct.pack('<h', count + 1) + date.encode('ascii') + b'\0\0' + b' ' + text(note, 147)
    assert len(data) == SIZE
    return data


def signed_byte(value):
    assert -128 <= value <= 127
    return struct.pack('<b', value)


def record(country, name, lon, lat, erp_tenths, a1, vrp, letter, mhz, altitude, height, eff_max,
           directional, eff_array, on_air, attenuation, eff):
    data = text(country, 3) + text(name, 18)
    data += struct.pack('<ffhh', math.radians(lon), math.radians(lat), erp_tenths, a1)
    data += signed_byte(vrp) + letter.encode('ascii')
    data += struct.pack('<fhhhBBB', mhz, altitude, height, eff_max, directional, eff_array, on_air)
    data += b'\0' * 4
    data += b''.join(signed_byte(-v) for v in attenuation)
    data += struct.pack('<36h', *eff)
    assert len(data) == SIZE
    return data


def main():
    notch = [12 if 9 <= i <= 13 else 0 for i in range(36)]
    radio1 = record('G', 'HILLTOP         R1', -1.5, 52.25, 53, 81, 8, 'H', 97.3, 250, 60, 150, 1, 0,
                    1, notch, [150] * 36)
    classic = record('G', 'CRYSTAL PALACE INR', -0.075, 51.4, 100, 85, 14, 'M', 100.1, 110, 150, 205,
                     0, 1, 1, [0] * 36, [100 + 3 * i for i in range(36)])
    french = record('F', 'TOUR EIFFEL – ÉTÉ', 2.2945, 48.858, -12, 77, 10, 'V', 105.5, 35, 300, 310,
                    1, 1, 0, [i % 8 for i in range(36)], [300 - i for i in range(35)] + [310])
    with open('three.stn', 'wb') as out:
        out.write(header(3, '02/01/21', 'CORVADINE TEST') + radio1 + classic + french)

    band = b''
    for mhz in (87.5, 87.6, 107.9, 108.0):
        band += record('G', 'HILLTOP-LB', -1.5, 52.25, 53, 81, 8, 'H', mhz, 250, 60, 150, 0, 0, 0,
                       [0] * 36, [150] * 36)
    with open('band.stn', 'wb') as out:
        out.write(header(4, '02/01/21', '') + band)


main()
