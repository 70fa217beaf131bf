#!/usr/bin/env python3
"""The zip writer on its own: what an archiver takes from the build machine never reaches the
zip's bytes, and what the player gets (names and contents) always does.

    reproducible_zip_test.py PATH_TO_reproducible_zip.py
"""
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

TOOL = ""
EPOCH = "1700000000"  # 2023-11-14 22:13:20 UTC
CONTENTS = {"LiutingNamer.exe": b"MZ" + bytes(range(256)) * 40, "使用说明.txt": "说明\r\n".encode("gbk")}


def make_zip(path, entries):
    """entries: (name, data, date_time, unix mode or None for MS-DOS attributes, compression)."""
    with zipfile.ZipFile(path, "w") as archive:
        for name, data, when, mode, compression in entries:
            info = zipfile.ZipInfo(name, date_time=when)
            info.compress_type = compression
            if mode is None:
                info.create_system, info.external_attr = 0, 0x01  # read-only
            else:
                info.create_system, info.external_attr = 3, mode << 16
            archive.writestr(info, data)


def rewrite(path, epoch=EPOCH, source_dir=None):
    env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
    if epoch is not None:
        env["SOURCE_DATE_EPOCH"] = epoch
    subprocess.run([sys.executable, TOOL, path, source_dir or os.path.dirname(path)], env=env,
                   check=True)
    with open(path, "rb") as f:
        return f.read()


class ReproducibleZip(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def test_order_times_and_attributes_do_not_reach_the_bytes(self):
        exe, guide = CONTENTS.items()
        make_zip(self.path("a.zip"), [
            (*exe, (2024, 3, 1, 12, 0, 0), 0o100755, zipfile.ZIP_DEFLATED),
            (*guide, (2024, 3, 1, 12, 0, 2), 0o100644, zipfile.ZIP_DEFLATED),
        ])
        make_zip(self.path("b.zip"), [
            (*guide, (1999, 12, 31, 23, 59, 58), None, zipfile.ZIP_STORED),
            (*exe, (2030, 1, 2, 3, 4, 6), 0o100600, zipfile.ZIP_STORED),
        ])
        first, second = rewrite(self.path("a.zip")), rewrite(self.path("b.zip"))
        self.assertEqual(first, second)

        with zipfile.ZipFile(self.path("a.zip")) as archive:
            infos = archive.infolist()
            self.assertEqual([i.filename for i in infos], sorted(CONTENTS))
            for info in infos:
                self.assertEqual(archive.read(info), CONTENTS[info.filename])
                self.assertEqual(info.date_time, (2023, 11, 14, 22, 13, 20))
                self.assertEqual((info.create_system, info.external_attr), (0, 0x20))
                self.assertEqual(info.extra, b"")
                self.assertEqual(bool(info.flag_bits & 0x800), not info.filename.isascii())

    def test_contents_and_the_epoch_do_reach_the_bytes(self):
        entries = [(name, data, (2024, 1, 1, 0, 0, 0), 0o100644, zipfile.ZIP_DEFLATED)
                   for name, data in CONTENTS.items()]
        make_zip(self.path("a.zip"), entries)
        make_zip(self.path("b.zip"), entries[:1] + [(entries[1][0], b"other", *entries[1][2:])])
        make_zip(self.path("c.zip"), entries)
        first = rewrite(self.path("a.zip"))
        self.assertNotEqual(first, rewrite(self.path("b.zip")))
        self.assertNotEqual(first, rewrite(self.path("c.zip"), epoch="1700000100"))

    def test_without_an_epoch_or_a_commit_the_time_is_the_earliest_a_zip_holds(self):
        make_zip(self.path("a.zip"), [("x.txt", b"x", (2024, 1, 1, 0, 0, 0), 0o100644,
                                       zipfile.ZIP_STORED)])
        rewrite(self.path("a.zip"), epoch=None, source_dir=self.folder.name)
        with zipfile.ZipFile(self.path("a.zip")) as archive:
            self.assertEqual(archive.infolist()[0].date_time, (1980, 1, 1, 0, 0, 0))


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main(verbosity=2)
