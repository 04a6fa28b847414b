#!/usr/bin/env python3
"""Zips each folder of pictures the generator drew into its library file: DRAWN/VelCards06A/ becomes
OUT/VelCards06A.dll (or, with --one FOLDER TARGET, one folder into one file). Pictures are stored (they are compressed already), anything else deflated.
Each file is written under a temporary name and renamed, so a broken build leaves no half pack."""
import os
import sys
import zipfile


def zip_folder(folder, target):
    part = target + ".part"
    with zipfile.ZipFile(part, "w") as z:
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            packed = name.lower().endswith((".png", ".jpg"))
            # A fixed date keeps the archive the same from build to build.
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_STORED if packed else zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                z.writestr(info, f.read())
    os.replace(part, target)


def main():
    if sys.argv[1] == "--one":  # --one FOLDER TARGET: one pack drawn elsewhere
        os.makedirs(os.path.dirname(sys.argv[3]), exist_ok=True)
        zip_folder(sys.argv[2], sys.argv[3])
        return
    drawn, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for name in sorted(os.listdir(drawn)):
        folder = os.path.join(drawn, name)
        if os.path.isdir(folder):
            zip_folder(folder, os.path.join(out, name + ".dll"))


if __name__ == "__main__":
    main()
