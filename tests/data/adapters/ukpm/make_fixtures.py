# Builds the UK Planning Model fixtures from the column layout of the TVD1
# record (exactly 799 characters a line, no "TVD1" tag): python3 make_fixtures.py
#   two.tvd              two records, with a line of 798 and one of 800 characters that are skipped
#   Antennas/ukpat.TXT   the pattern file that the first record names

def record(fields):
    line = [" "] * 799
    for column, text in fields:
        for i, c in enumerate(text):
            line[column - 1 + i] = c
    return "".join(line).encode("cp1252")


def right(text, width):
    assert len(text) <= width
    return text.rjust(width)


def left(text, width):
    return text[:width].ljust(width)


palace = [
    (1, "AB"), (8, left("UKREF1", 9)), (19, "x1y2"), (27, "O"), (28, "01022003"), (36, left("G", 3)),
    (39, left("CRYSTAL PALACE", 20)), (59, "51N2526"), (66, "000W0408"), (74, right("110", 5)),
    (79, "ab"), (81, "c"), (82, "21"), (107, right("50.0", 5)), (117, left("S1", 5)), (122, right("12", 6)),
    (145, "H"), (146, right("150", 3)), (149, "D"), (294, right("2", 4)), (300, right("5", 4)),
    (497, left("BBC", 5)), (502, "02032004"), (565, left("UKPAT", 48)), (613, left("A comment", 187)),
]
palace += [(150 + 2 * i, right(str(3 if i < 18 else 0), 2)) for i in range(36)]

# A grid reference in columns 519-528 outranks the position in fields 10 and 11.
dab = [
    (1, "CD"), (27, "n"), (36, left("G", 3)), (39, left("WREXHAM", 20)), (59, "10N0000"), (66, "010E0000"),
    (82, "0A"), (112, right("40.0", 5)), (145, "V"), (146, right("60", 3)), (149, "N"),
    (519, "SJ33505200"),
]

with open("two.tvd", "wb") as f:
    f.write(record(palace) + b"\r\n")
    f.write(record(palace)[:798] + b"\r\n")
    f.write(record(dab) + b" \r\n")
    f.write(record(dab) + b"\r\n")

with open("Antennas/ukpat.TXT", "wb") as f:
    f.write(b"NAME UKPAT\r\nGAIN 0 dBd\r\nHORIZONTAL 36\r\n")
    for degrees in range(0, 360, 10):
        f.write(b"%d %d\r\n" % (degrees, 20 if degrees == 180 else 1))
