#!/usr/bin/env python3
"""Rewrites a zip so that the same contents always give the same bytes.

    reproducible_zip.py ZIP SOURCE_DIR

Every entry keeps its name and bytes. What archivers take from the build machine goes: the
entries are sorted by name, carry one time stamp, MS-DOS attributes (read-write, archive) and no
extra fields (no owner ids, no access or change times, no time zone). The time stamp is
SOURCE_DATE_EPOCH when it is set, else the time of the last commit of SOURCE_DIR, else
1980-01-01, the earliest a zip can hold. Names beyond ASCII are stored as UTF-8 with the zip's
UTF-8 flag set, which Windows Explorer, 7-Zip and unzip all read.
"""
import os
import subprocess
import sys
import time
import zipfile

FILE_ATTRIBUTE_ARCHIVE = 0x20


def source_time(source_dir: str) -> tuple:
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        try:
            epoch = subprocess.run(
                ["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                capture_output=True, text=True, check=True).stdout.strip()
        except (OSError, subprocess.CalledProcessError):
            epoch = ""
    stamp = time.gmtime(int(epoch)) if epoch else None
    if stamp is None or stamp.tm_year < 1980:
        return (1980, 1, 1, 0, 0, 0)
    # A zip keeps even seconds only.
    return stamp[:5] + (stamp.tm_sec - stamp.tm_sec % 2,)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    path, source_dir = sys.argv[1:3]
    when = source_time(source_dir)
    with zipfile.ZipFile(path) as archive:
        entries = sorted((info.filename, archive.read(info)) for info in archive.infolist()
                         if not info.is_dir())
    temporary = path + ".tmp"
    with zipfile.ZipFile(temporary, "w") as archive:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=when)
            info.create_system = 0
            info.external_attr = FILE_ATTRIBUTE_ARCHIVE
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data, compresslevel=9)
    os.replace(temporary, path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
