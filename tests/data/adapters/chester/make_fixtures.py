# Builds the Chester 97 fixtures from the column layout of the TVD1 record
# (799 characters, then CR LF): python3 make_fixtures.py
#   golden.tvd  the two records the writer makes of the test's stations
#   mixed.tvd   golden.tvd's records among lines the reader skips
#   valley.tvd  golden.tvd's second record alone (it names no pattern file)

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


hilltop = [
    (1, "TVD1"), (5, left("G", 3)), (8, left("REF1", 9)), (18, left("ASG001", 9)), (27, "O"),
    (28, "25122004"), (36, left("G", 3)), (39, left("HILLTOP", 20)), (59, "51N3000"), (66, "000W0739"),
    (74, right("100", 5)), (82, left("21", 3)), (89, right("474.000", 9)), (107, right("40.0", 5)),
    (117, left("SFN01", 5)), (122, right("0", 6)), (145, "H"), (146, right("50", 3)), (149, "D"),
    (294, right("0", 4)), (300, right("0", 4)), (307, right("250", 5)), (497, left("BBC1", 5)),
    (502, "02012005"), (510, left("8M00", 9)), (519, left("PAT1", 48) + "First"),
]
hilltop += [(150 + 2 * i, right(str((i % 4) * 2), 2)) for i in range(36)]
hilltop += [(312 + 5 * i, right(str(150 + i), 5)) for i in range(36)]

valley = [
    (1, "TVD1"), (5, left("F", 3)), (18, left("ASG002", 9)), (27, "N"), (36, left("F", 3)),
    (39, left("VALLEY", 20)), (59, "48N5129"), (66, "002E2103"), (82, left("43", 3)),
    (89, right("650.000", 9)), (107, right("30.0", 5)), (112, right("33.5", 5)), (122, right("0", 6)),
    (145, "M"), (149, "N"), (294, right("0", 4)), (300, right("0", 4)), (510, left("8M00", 9)),
    (519, left("", 48) + "Second"),
]
valley += [(150 + 2 * i, right("0", 2)) for i in range(36)]
valley += [(222 + 2 * i, right("0", 2)) for i in range(36)]

with open("golden.tvd", "wb") as f:
    f.write(record(hilltop) + b"\r\n" + record(valley) + b"\r\n")

with open("mixed.tvd", "wb") as f:
    f.write(b"CEPT Chester 97 DVB-T exchange file\r\n\r\n")
    f.write(b"   tvd1" + record(hilltop)[4:].rstrip(b" ") + b"\n")
    f.write(b"TVD2 not a record\r")
    f.write(record(valley) + b"  beyond column 799\r\n")

with open("valley.tvd", "wb") as f:
    f.write(record(valley) + b"\r\n")
