#!/usr/bin/env python3
# Builds the EBU BC ASCII fixtures of this folder from the column layout:
#   cd tests/data/adapters/ebuascii && python3 make_fixtures.py
# three.txt: Windows-1252 text, CR LF line ends, an empty line between the
# first two records; the second line stops at column 80, the third runs past
# column 133.


def line(fields):
    # fields: (first column, text); columns count from 1.
    out = [' '] * 200
    end = 0
    for column, value in fields:
        for k, ch in enumerate(value):
            out[column - 1 + k] = ch
        end = max(end, column - 1 + len(value))
    return ''.join(out[:end])


def pattern(values):
    return ''.join('%02d' % v for v in values)


def main():
    mixed = line([(1, 'F'), (4, 'Béziers – Œil'), (24, '003E15'), (30, '43N30'), (35, '400'),
                  (38, '370'), (41, '370'), (44, 'M'), (45, '097300'), (51, '00045'), (56, '120'),
                  (59, '02'), (61, '1'), (62, pattern([(i % 5) * 2 for i in range(36)]))])
    short = line([(1, 'G'), (4, 'HILLTOP'), (24, '001W45'), (30, '52N07'), (35, '355'), (41, '355'),
                  (44, 'H'), (45, '088100'), (51, '00060'), (56, '300'), (61, '0'),
                  (62, pattern([3] * 9) + '3')])
    assert len(short) == 80
    vertical = line([(1, 'D'), (4, 'BERLIN'), (24, '013e24'), (30, '52s31'), (38, '300'), (44, 'v'),
                     (45, '104500'), (51, '00150'), (56, ' 40'), (59, '04'), (61, '1'),
                     (62, pattern([5] * 36) + '99 99')])
    assert len(vertical) == 138
    text = '\r\n'.join([mixed, '', short, vertical]) + '\r\n'
    with open('three.txt', 'wb') as out:
        out.write(text.encode('cp1252'))


main()
