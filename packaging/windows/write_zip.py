#!/usr/bin/python3
"""Writes the Windows program's zip from the folder CPack installed it in,
the same bytes for the same folder wherever and whenever it is made:

    write_zip.py FOLDER ZIP EPOCH

Every entry (the folder itself at the top, then its folders and files) in
the order of its name, stamped with EPOCH (seconds, read as UTC, so that
the time zone of whoever builds does not count), with a fixed mode (0755
for folders, 0644 for files) and no owner: CPack's own zip takes the order
in which the file system lists each folder, and the owner's ids."""
import os
import sys
import time
import zipfile


def main():
    folder, target, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
    # The zip format cannot hold a time before 1980.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    top = os.path.basename(os.path.normpath(folder))
    entries = []
    for directory, folders, files in os.walk(folder):
        relative = os.path.relpath(directory, folder)
        base = top if relative == "." else top + "/" + relative.replace(os.sep, "/")
        entries.append((base + "/", None))
        entries.extend((base + "/" + name, os.path.join(directory, name)) for name in files)
    entries.sort()
    partial = target + ".new"
    with zipfile.ZipFile(partial, "w") as archive:
        for name, path in entries:
            info = zipfile.ZipInfo(name, stamp)
            info.create_system = 3
            if path is None:
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
                continue
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)
    os.replace(partial, target)


if __name__ == "__main__":
    main()
