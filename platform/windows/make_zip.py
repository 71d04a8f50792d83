#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Packs the files of a folder named in a list (one name relative to the folder a
# line, as the build writes the game folder's) into a zip under one top folder,
# the same bytes for the same files: names in sorted order, every date
# SOURCE_DATE_EPOCH (or 1980-01-01), no owners, fixed permissions.
#   make_zip.py OUT.zip TOP-FOLDER-NAME FOLDER LIST
import os
import sys
import time
import zipfile


def main():
    out, top, folder, listing = sys.argv[1:5]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    date = time.gmtime(max(epoch, 315532800))[:6]  # zip dates start in 1980
    with open(listing, encoding="utf-8") as lines:
        names = [line.strip() for line in lines if line.strip()]
    with zipfile.ZipFile(out + ".new", "w") as archive:
        for name in sorted(names):
            entry = zipfile.ZipInfo(top + "/" + name, date_time=date)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            entry.create_system = 0  # as made on Windows: no Unix owner or mode
            with open(os.path.join(folder, name), "rb") as file:
                archive.writestr(entry, file.read(), compresslevel=9)
    os.replace(out + ".new", out)


main()
