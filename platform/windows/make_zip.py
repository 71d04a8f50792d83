#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Packs a folder into a zip under one top folder, the same bytes for the same
# files: names in sorted order, every date SOURCE_DATE_EPOCH (or 1980-01-01),
# no owners, fixed permissions.
#   make_zip.py OUT.zip TOP-FOLDER-NAME FOLDER
import os
import sys
import time
import zipfile


def main():
    out, top, folder = sys.argv[1], sys.argv[2], sys.argv[3]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    date = time.gmtime(max(epoch, 315532800))[:6]  # zip dates start in 1980
    names = []
    for here, folders, files in os.walk(folder):
        folders.sort()
        for name in files:
            names.append(os.path.relpath(os.path.join(here, name), folder))
    with zipfile.ZipFile(out + ".new", "w") as archive:
        for name in sorted(names, key=lambda n: n.replace(os.sep, "/")):
            entry = zipfile.ZipInfo(top + "/" + name.replace(os.sep, "/"), date_time=date)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            entry.create_system = 0  # as made on Windows: no Unix owner or mode
            with open(os.path.join(folder, name), "rb") as file:
                archive.writestr(entry, file.read(), compresslevel=9)
    os.replace(out + ".new", out)


main()
