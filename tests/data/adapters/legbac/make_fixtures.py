#!/usr/bin/env python3
# Builds the LEGBAC fixtures of this folder from the field layout:
#   cd tests/data/adapters/legbac && python3 make_fixtures.py
# two.asc: Windows-1252 text, CR LF line ends, a blank line between the two
# records; every line is 539 columns wide.

WIDTH = 539

# Field number: (first column, width).
FIELDS = {
    1: (1, 6), 2: (7, 1), 3: (8, 1), 4: (9, 6), 5: (15, 1), 6: (16, 1), 7: (17, 6), 8: (23, 3),
    9: (26, 20), 10: (46, 7), 11: (53, 3), 12: (56, 6), 13: (62, 4), 14: (66, 5), 15: (71, 4),
    16: (75, 5), 17: (80, 3), 18: (83, 1), 19: (84, 1), 20: (85, 3), 21: (88, 3), 22: (91, 3),
    23: (94, 180), 24: (274, 72), 25: (346, 72), 26: (418, 32), 27: (450, 27), 28: (477, 2),
    29: (479, 1), 30: (480, 60),
}


def line(values):
    out = [' '] * WIDTH
    for field, text in values.items():
        first, width = FIELDS[field]
        assert len(text) <= width, (field, text)
        out[first - 1:first - 1 + len(text)] = text
    return ''.join(out)


def main():
    mixed = line({1: '123456', 4: '150397', 7: '98500', 8: 'F', 9: 'Béziers Œil', 10: 'REF1', 11: 'F',
                  12: '003E15', 13: '30', 14: '43N30', 15: '15', 16: '120', 17: '45', 18: 'M',
                  20: '400', 21: '370', 22: '370',
                  23: ''.join('%-5d' % (100 + i) for i in range(36)),
                  24: ''.join('%-2d' % (i % 5) for i in range(36)),
                  25: ''.join('%-2d' % (i % 7) for i in range(36)),
                  27: 'F  D  SUI', 28: '2', 29: '1', 30: 'A1SUP=12.5 Max VRP=14.0'})
    horizontal = line({4: '010171', 7: '88100', 8: 'G', 9: 'HILLTOP', 11: 'G', 12: '001W45', 14: '52N07',
                       17: '60', 18: 'H', 20: '355', 21: '355', 24: '3 ' * 36, 29: '0'})
    text = '\r\n'.join([mixed, '', horizontal]) + '\r\n'
    with open('two.asc', 'wb') as out:
        out.write(text.encode('cp1252'))


main()
