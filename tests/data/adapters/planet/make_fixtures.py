# Builds the Planet pattern fixtures: python3 make_fixtures.py
#   every_degree.txt  a horizontal section of one line a degree (the value at d degrees is d / 10),
#                     then a vertical section whose values must not be used; LF line ends
#   ten_degrees.txt   a horizontal section every 10 degrees (the value at d degrees is 100 + d / 10),
#                     keywords in other letter case, lines that are no data; CR LF line ends
with open("every_degree.txt", "wb") as f:
    f.write(b"NAME EVERY\nMAKE Test antennas\nFREQUENCY 600\nGAIN 10 dBd\nTILT MECHANICAL\n")
    f.write(b"HORIZONTAL 360\n")
    for d in range(360):
        f.write(b"%d %d.%d\n" % (d, d // 10, d % 10))
    f.write(b"VERTICAL 360\n")
    for d in range(360):
        f.write(b"%d 50\n" % d)

with open("ten_degrees.txt", "wb") as f:
    f.write(b"name TEN\r\n5 99\r\nhorizontal 36\r\n")
    for d in range(0, 360, 10):
        f.write(b"%d %d\r\n" % (d, 100 + d // 10))
    f.write(b"45\t77\r\nComment text 5\r\n")
