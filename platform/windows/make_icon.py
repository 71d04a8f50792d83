#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Packs PNG pictures (square, 256 pixels or less a side) into one Windows .ico
# file, each kept as PNG, as Windows Vista and later read them.
#   make_icon.py OUT.ico IN.png...
import struct
import sys


def main():
    out, pictures = sys.argv[1], sys.argv[2:]
    blobs = [open(name, "rb").read() for name in pictures]
    header = struct.pack("<HHH", 0, 1, len(blobs))
    offset = len(header) + 16 * len(blobs)
    entries = b""
    for blob in blobs:
        width, height = struct.unpack(">II", blob[16:24])  # the PNG's IHDR
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    with open(out, "wb") as file:
        file.write(header + entries + b"".join(blobs))


main()
