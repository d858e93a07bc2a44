#!/usr/bin/env python3
"""Writes proj_points.tsv: reference values for the grid projections and datum
shifts, computed by PROJ's cct (Debian package proj-bin) from the same
ellipsoids, projection constants and Helmert parameters that the code uses.

Not run by the tests; run it by hand after `apt-get install proj-bin`:
    python3 make_proj_table.py > proj_points.tsv

Columns of each row:
    grid     GB (National Grid, Airy 1830) or IE (Irish Grid, Airy 1830 modified)
    lat lon  WGS84 position, degrees
    latD lonD  the position shifted to the grid's datum (height 0 in), degrees
    E N      Transverse Mercator easting and northing of latD, lonD, metres
             (PROJ's exact Poder/Engsager algorithm)
    latW lonW  latD, lonD shifted back to WGS84 with the reverse parameters
             (height 0 in), degrees
"""
import subprocess
import sys

WGS84 = "+a=6378137 +b=6356752.314"
AIRY = "+a=6377563.396 +b=6356256.91"
AIRY_MOD = "+a=6377340.189 +b=6356034.447"

GRIDS = {
    "GB": {
        "ellipsoid": AIRY,
        "tmerc": "+lat_0=49 +lon_0=-2 +k_0=0.999601272 +x_0=400000 +y_0=-100000",
        "to": "+x=-446.45 +y=125.157 +z=-542.06 +rx=-0.1502 +ry=-0.247 +rz=-0.8421 +s=20.4894",
        "back": "+x=446.45 +y=-125.157 +z=542.06 +rx=0.1502 +ry=0.247 +rz=0.8421 +s=-20.4894",
    },
    "IE": {
        "ellipsoid": AIRY_MOD,
        "tmerc": "+lat_0=53.5 +lon_0=-8 +k_0=1.000035 +x_0=200000 +y_0=250000",
        "to": "+x=-506 +y=122 +z=-611 +rx=0 +ry=0 +rz=0 +s=0",
        "back": "+x=506 +y=-122 +z=611 +rx=0 +ry=0 +rz=0 +s=0",
    },
}

DEG_IN = "+step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg +xy_out=rad"
DEG_OUT = "+step +proj=unitconvert +xy_in=rad +xy_out=deg +step +proj=axisswap +order=2,1"


def shift(src, dst, params):
    return (f"+proj=pipeline {DEG_IN} +step +proj=cart {src} "
            f"+step +proj=helmert {params} +convention=position_vector "
            f"+step +inv +proj=cart {dst} {DEG_OUT}")


def project(grid):
    g = GRIDS[grid]
    return f"+proj=pipeline {DEG_IN} +step +proj=tmerc +algo=poder_engsager {g['tmerc']} {g['ellipsoid']}"


def cct(pipeline, rows, decimals):
    """Runs cct on (a, b) pairs with height 0; returns the first two outputs."""
    text = "".join(f"{a:.12f} {b:.12f} 0 0\n" for a, b in rows)
    out = subprocess.run(["cct", "-d", str(decimals)] + pipeline.split(), input=text,
                         capture_output=True, text=True, check=True).stdout
    result = []
    for line in out.splitlines():
        f = line.split()
        result.append((float(f[0]), float(f[1])))
    if len(result) != len(rows):
        sys.exit("cct returned %d rows for %d" % (len(result), len(rows)))
    return result


def frange(start, stop, step):
    v = start
    while v <= stop + 1e-9:
        yield round(v, 6)
        v += step


def points():
    # National Grid: a lattice over Great Britain's boxes, from the Scillies
    # and the Channel Islands to Shetland, plus Ireland and the sea west of
    # it out to 11 degrees west (up to 9 degrees from the central meridian).
    for lat in frange(49.2, 60.8, 0.4):
        for lon in frange(-7.5, 1.75, 0.75):
            yield "GB", lat, lon
    for lat in frange(50.0, 55.5, 0.5):
        for lon in (-8.5, -9.5, -10.25, -11.0):
            yield "GB", lat, lon
    # Irish Grid: a lattice over Ireland's boxes.
    for lat in frange(51.2, 55.4, 0.35):
        for lon in frange(-10.6, -5.4, 0.65):
            yield "IE", lat, lon


def main():
    rows = list(points())
    print("# Reference values from PROJ " +
          subprocess.run(["cct", "--version"], capture_output=True, text=True).stdout.strip().split("\n")[0])
    print("# made by make_proj_table.py; columns: grid lat lon latD lonD E N latW lonW")
    for grid in ("GB", "IE"):
        g = GRIDS[grid]
        sel = [(lat, lon) for gr, lat, lon in rows if gr == grid]
        shifted = cct(shift(WGS84, g["ellipsoid"], g["to"]), sel, 11)
        grid_en = cct(project(grid), shifted, 5)
        back = cct(shift(g["ellipsoid"], WGS84, g["back"]), shifted, 11)
        for (lat, lon), (latd, lond), (e, n), (latw, lonw) in zip(sel, shifted, grid_en, back):
            print(f"{grid}\t{lat:.6f}\t{lon:.6f}\t{latd:.11f}\t{lond:.11f}\t{e:.5f}\t{n:.5f}\t{latw:.11f}\t{lonw:.11f}")


if __name__ == "__main__":
    main()
