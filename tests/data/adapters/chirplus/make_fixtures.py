# Builds the CHIRplus_BC fixtures (tab-separated, CR LF): python3 make_fixtures.py
#   two.txt                     two records and an unknown column
#   reordered.txt               the first record with the columns in another order, in lower case,
#                               among columns of other names
#   Antenna Patterns/ant1.txt   the Planet pattern file that the first record names (as ANT1)
names = ["T_NAME", "T_FREQ", "T_PWR", "T_GEOLA", "R_GEOBR", "T_POL", "H_ANT", "T_EFFM", "H_NN", "SFN_ID",
         "ZRAD", "T_BES1", "S_ADMIN", "SLAN", "ALLOTMENT_ID", "T_PROG", "T_ANTNAM", "T_HMAINB", "T_VMAINB",
         "SADAT", "SBEM", "REMARK"]
hilltop = ["Hilltop", "98.5", "40", "7.25", "50N3000", "H", "60", "250", "300", "SFN1", "12", "ASG1", "D",
           "D", "ALL1", "Radio One", "ANT1", "90", "-2", "2004-12-25", "A remark", "ignored"]
valley = ["Valley", "650", "43.5", "008E3015", "49.5", "V", "100", "", "150", "", "0", "ASG2", "F", "F", "",
          "TV", "MISSING", "", "", "25.12.2004", "", "x", "beyond the header"]


def line(fields):
    return ("\t".join(fields) + "\r\n").encode("cp1252")


with open("two.txt", "wb") as f:
    f.write(line(names) + line(hilltop) + line(valley))

order = [20, 3, 0, 19, 1, 4, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18]
with open("reordered.txt", "wb") as f:
    f.write(line(["OTHER"] + [names[i].lower() for i in order] + [" T_NAME"]))
    f.write(line(["?"] + [hilltop[i] for i in order] + ["not the name"]))

with open("Antenna Patterns/ant1.txt", "wb") as f:
    f.write(b"NAME ANT1\r\nFREQUENCY 98\r\nHORIZONTAL 36\r\n")
    for degrees in range(0, 360, 10):
        f.write(b"%d %d\r\n" % (degrees, degrees // 10))
    f.write(b"VERTICAL 2\r\n0 7\r\n90 7\r\n")
