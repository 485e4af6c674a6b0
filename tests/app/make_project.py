#!/usr/bin/env python3
"""make_project.py PATH WIDTH HEIGHT: writes a left-to-right project of the
given size, opaque red to opaque blue, as a test fixture."""
import struct
import sys

UNSET = struct.unpack("<f", b"\xff\xff\x7f\xff")[0]
LEFT_TO_RIGHT = 1


def write_project(path, width, height):
    points = [(0.0, 0xFFFF0000), (100.0, 0xFF0000FF)]
    data = struct.pack("<B3i", 0, width, height, LEFT_TO_RIGHT)
    data += struct.pack("<10f", *([UNSET] * 10))
    data += struct.pack("<i", len(points))
    for position, color in points:
        data += struct.pack("<BfII", 0, position, color, 0)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: make_project.py PATH WIDTH HEIGHT")
    write_project(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
