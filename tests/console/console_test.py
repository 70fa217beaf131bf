#!/usr/bin/env python3
"""liuting-names as a user runs it: a child process whose output is read and checked.

    console_test.py --program PATH --lists DIR --version VERSION
                    [--emulator 'tools/wine-run;win64'] [--tier native|win64|win32]
                    [unittest arguments]
    console_test.py --program PATH --lists DIR --write-golden

The name lists are read from their UTF-8 sources, and the random source and the name-making
operations are modelled here independently of the program, so that a seeded run can be checked
name by name. JSON and CSV are read with Python's own parsers, GBK with Python's own codec.
"""

import argparse
import collections
import csv
import io
import json
import os
import subprocess
import sys
import resource
import tempfile
import unicodedata
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = os.path.join(HERE, "golden")

# Outputs kept as golden files: every build must give these bytes for these commands. The win32
# build (emulated, about a minute a process) checks the first two.
GOLDEN_CASES = [
    ("single-female-seed1-raw.txt",
     ["--kind", "single", "--sex", "female", "--seed", "1", "--count", "400", "--raw"]),
    ("wuxia-compound-male-seedmax.csv",
     ["--kind", "wuxia", "--surname-list", "compound", "--seed", "4294967295", "--count", "400",
      "--format", "csv", "--encoding", "gbk"]),
    ("compound-male-seed2024.json",
     ["--kind", "compound", "--seed", "2024", "--count", "200", "--format", "json"]),
    ("typed-ext-female-seed77-unique.txt",
     ["--kind", "typed", "--surname", "\U00020BB7", "--sex", "female", "--seed", "77",
      "--count", "200", "--unique"]),
]
WIN32_GOLDEN_CASES = 2

CONFIG = {}


def run(*args, timeout=120):
    """The program's exit code and output. The output goes through files, not pipes: under Wine
    the wineserver that the run starts keeps a pipe open for seconds after the program ends."""
    command = CONFIG["emulator"] + [CONFIG["program"], *args]
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        code = subprocess.run(command, stdout=out, stderr=err, timeout=timeout, env=env).returncode
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(command, code, out.read(), err.read())


def run_to(stdout, *args, limit=None):
    """Like run, with standard output of the caller's choosing: a file object, or None for none
    at all. `limit` bounds the program's address space (bytes)."""
    def prepare():
        if stdout is None:
            os.close(1)
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    command = CONFIG["emulator"] + [CONFIG["program"], *args]
    with tempfile.TemporaryFile() as err:
        code = subprocess.run(command, stdout=stdout, stderr=err, preexec_fn=prepare,
                              timeout=120).returncode
        err.seek(0)
        return code, err.read().decode("utf-8", "replace")


def is_control(c):
    """A character that steers a terminal or the direction of text."""
    return (unicodedata.category(c) == "Cc" or
            c in "\u061c\u200e\u200f\u202a\u202b\u202c\u202d\u202e\u2066\u2067\u2068\u2069")


def lines(result, encoding="utf-8"):
    return result.stdout.decode(encoding).splitlines()


def read_list(name):
    with open(os.path.join(CONFIG["lists"], name + ".txt"), encoding="utf-8") as f:
        return f.read().split("\n")[:-1]


class Lists:
    """The carried lists, read from their sources."""

    def __init__(self):
        self.single = read_list("单姓表")
        self.compound = read_list("复姓表")
        self.given = {"male": read_list("男单名表") + read_list("男双名表"),
                      "female": read_list("女单名表") + read_list("女双名表")}
        self.wuxia = {"male": read_list("武侠男名表"), "female": read_list("武侠女名表")}


class Model:
    """The program's random source and name-making operations, with the tick counter frozen."""

    def __init__(self, lists, ticks):
        self.lists, self.ticks = lists, ticks
        self.state, self.offset = 1, 0
        self.reseed()  # as the main window is created, before the lists are used

    def reseed(self):
        seed = (self.ticks + self.offset) & 0xFFFFFFFF
        self.offset = (self.offset + (seed & 0xFF) + 100) & 0xFFFFFFFF
        self.state = seed

    def draw(self, high):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return 1 + ((self.state >> 16) & 0x7FFF) % high

    def given(self, sex):
        self.reseed()
        names = self.lists.given[sex]
        return names[self.draw(len(names)) - 1]

    def name(self, kind, sex, surnames=None, typed=None):
        """(surname, given name) as the operation behind the button makes them."""
        if kind in ("single", "compound"):
            table = self.lists.single if kind == "single" else self.lists.compound
            surname = table[self.draw(len(table)) - 1]
            return surname, self.given(sex)
        if kind == "typed":
            return typed, self.given(sex)
        wuxia = self.lists.wuxia[sex]
        if typed is not None:
            return typed, wuxia[self.draw(len(wuxia)) - 1]
        table = self.lists.compound if surnames == "compound" else self.lists.single
        surname = table[self.draw(len(table)) - 1]
        return surname, wuxia[self.draw(len(wuxia)) - 1]


def golden_path(name):
    return os.path.join(GOLDEN, name)


class GoldenOutput(unittest.TestCase):
    """The same command gives the same bytes on every build: each build checks the kept files."""

    def test_every_build_gives_the_kept_bytes(self):
        cases = GOLDEN_CASES[:WIN32_GOLDEN_CASES] if CONFIG["tier"] == "win32" else GOLDEN_CASES
        for name, args in cases:
            with self.subTest(name):
                result = run(*args, timeout=600)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(golden_path(name), "rb") as f:
                    self.assertEqual(result.stdout, f.read())


class KindsAndSexes(unittest.TestCase):
    """Every kind and sex: names only from the right lists, one-character shares as predicted."""

    lists = None

    @classmethod
    def setUpClass(cls):
        cls.lists = Lists()

    # kind, extra arguments, surname list (None: typed), given-name list, one-character share
    CASES = [
        ("single", [], "single", "given", {"male": 75 / 1912, "female": 75 / 794}),
        ("compound", [], "compound", "given", {"male": 75 / 1912, "female": 75 / 794}),
        ("typed", ["--surname", "欧阳"], None, "given", {"male": 75 / 1912, "female": 75 / 794}),
        ("wuxia", [], "single", "wuxia", {"male": 116 / 456, "female": 101 / 1594}),
        ("wuxia", ["--surname-list", "compound"], "compound", "wuxia",
         {"male": 116 / 456, "female": 101 / 1594}),
        ("wuxia", ["--surname", "燕"], None, "wuxia", {"male": 116 / 456, "female": 101 / 1594}),
    ]

    def test_names_come_from_the_right_lists(self):
        count = 20000
        for kind, extra, surnames, given, share in self.CASES:
            for sex in ("male", "female"):
                with self.subTest(kind=kind, extra=extra, sex=sex):
                    result = run("--kind", kind, "--sex", sex, "--count", str(count), "--raw",
                                 "--format", "csv", *extra)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    rows = list(csv.DictReader(io.StringIO(result.stdout.decode("utf-8"))))
                    self.assertEqual(len(rows), count)
                    allowed_surnames = ({extra[1]} if surnames is None else
                                        set(getattr(self.lists, surnames)))
                    allowed_given = set(getattr(self.lists, given)[sex])
                    one_character = 0
                    for row in rows:
                        self.assertIn(row["surname"], allowed_surnames)
                        self.assertIn(row["given_name"], allowed_given)
                        self.assertEqual(row["name"], row["surname"] + row["given_name"])
                        self.assertEqual((row["kind"], row["sex"]), (kind, sex))
                        one_character += len(row["given_name"].strip()) == 1
                    self.assertAlmostEqual(one_character / count, share[sex],
                                           delta=0.25 * share[sex] + 0.005)

    def test_seeded_names_are_the_operations_draws(self):
        cases = [("single", "male", [], {}), ("compound", "female", [], {}),
                 ("typed", "female", ["--surname", "司马"], {"typed": "司马"}),
                 ("wuxia", "male", [], {}),
                 ("wuxia", "female", ["--surname-list", "compound"], {"surnames": "compound"}),
                 ("wuxia", "male", ["--surname", "令狐"], {"typed": "令狐"})]
        for kind, sex, extra, model_args in cases:
            for seed in (0, 1, 123456789, 4294967295):
                with self.subTest(kind=kind, sex=sex, extra=extra, seed=seed):
                    result = run("--kind", kind, "--sex", sex, "--seed", str(seed), "--count",
                                 "300", "--raw", *extra)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    model = Model(self.lists, seed)
                    expected = ["".join(model.name(kind, sex, **model_args)) for _ in range(300)]
                    self.assertEqual(lines(result), expected)

    def test_clean_names_drop_only_the_padding_of_one_character_given_names(self):
        for kind, extra in (("single", []), ("typed", ["--surname", "  李"]), ("wuxia", [])):
            with self.subTest(kind=kind):
                args = ["--kind", kind, "--sex", "female", "--seed", "9", "--count", "3000",
                        "--format", "csv", *extra]
                raw = list(csv.DictReader(io.StringIO(run(*args, "--raw").stdout.decode())))
                clean = list(csv.DictReader(io.StringIO(run(*args).stdout.decode())))
                self.assertEqual(len(raw), len(clean))
                padded = 0
                for r, c in zip(raw, clean):
                    self.assertEqual(c["surname"], r["surname"])
                    padded += r["given_name"].startswith("  ")
                    self.assertEqual(c["given_name"], r["given_name"].removeprefix("  "))
                    self.assertEqual(c["name"], c["surname"] + c["given_name"])
                self.assertEqual(padded > 0, kind != "wuxia")

    def test_without_a_seed_runs_differ(self):
        first, second = (run("--count", "50").stdout for _ in range(2))
        self.assertEqual(len(first.splitlines()), 50)
        self.assertNotEqual(first, second)


class Formats(unittest.TestCase):
    """JSON for a JSON parser, CSV with a header, GBK that a GBK codec reads back."""

    def test_json_and_csv_carry_the_same_names_as_text(self):
        args = ["--kind", "typed", "--surname", 'a,"b\\', "--seed", "5", "--count", "50"]
        text = lines(run(*args))
        records = json.loads(run(*args, "--format", "json").stdout.decode("utf-8"))
        rows = list(csv.reader(io.StringIO(run(*args, "--format", "csv").stdout.decode())))
        self.assertEqual(rows[0], ["name", "surname", "given_name", "kind", "sex", "pinyin",
                                   "traditional"])
        self.assertEqual([r["name"] for r in records], text)
        self.assertEqual([r[0] for r in rows[1:]], text)
        for record, row in zip(records, rows[1:]):
            self.assertEqual(record["surname"], 'a,"b\\')
            # A surname of Latin letters has no reading: null in JSON, empty in CSV.
            self.assertEqual(list(record.values()), row[:5] + [None, None])
            self.assertEqual(row[5:], ["", ""])

    def test_gbk_output_is_the_utf8_output_in_gbk(self):
        for args in (["--kind", "single", "--count", "5000"],
                     ["--kind", "wuxia", "--sex", "female", "--count", "3000", "--format", "json"],
                     ["--kind", "typed", "--surname", "麹", "--count", "200", "--format", "csv"]):
            with self.subTest(args=args):
                utf8 = run(*args, "--seed", "3").stdout.decode("utf-8")
                gbk = run(*args, "--seed", "3", "--encoding", "gbk").stdout
                # GBK lacks the tone-marked capitals of pinyin: they lose their mark there.
                utf8 = utf8.translate(str.maketrans("ĀÁǍÀŌÓǑÒĒÉĚÈ", "AAAAOOOOEEEE"))
                self.assertEqual(gbk, utf8.encode("gbk"))

    def test_surnames_gbk_cannot_spell_stay_whole(self):
        typed = "\U00020BB7氏"  # the first character is outside GBK
        result = run("--kind", "typed", "--surname", typed, "--seed", "1", "--count", "20")
        self.assertEqual(result.returncode, 0, result.stderr)
        for name in lines(result):
            self.assertTrue(name.startswith(typed))
        refused = run("--kind", "wuxia", "--surname", typed, "--encoding", "gbk")
        self.assertEqual(refused.returncode, 2)
        self.assertEqual(refused.stdout, b"")
        self.assertIn("U+20BB7", refused.stderr.decode())


def read_table(name):
    """A reviewed table of readings: entry -> (syllables, traditional form)."""
    path = os.path.join(CONFIG["lists"], "readings", name + ".txt")
    with open(path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f]
    return {entry: (reading.split(" "), traditional) for entry, reading, traditional in rows}


def word(syllables):
    """One word of a personal name: syllables run together, an apostrophe before a, o or e,
    capitalised."""
    text = ""
    for i, syllable in enumerate(syllables):
        if i and unicodedata.normalize("NFD", syllable)[0] in "aoe":
            text += "'"
        text += syllable
    return text[:1].upper() + text[1:]


class Readings(unittest.TestCase):
    """Each record's pinyin and traditional form, modelled from the reviewed tables."""

    tables = characters = None

    @classmethod
    def setUpClass(cls):
        cls.tables = {}
        for name in ("单姓表", "复姓表", "男单名表", "男双名表", "女单名表", "女双名表", "武侠男名表",
                     "武侠女名表"):
            cls.tables.update({(name in ("单姓表", "复姓表"), entry): value
                               for entry, value in read_table(name).items()})
        cls.characters = read_table("汉字表")

    def expected(self, surname, given):
        def part(text, is_surname):
            if (is_surname, text) in self.tables:
                return self.tables[(is_surname, text)]
            characters = [self.characters.get(c) for c in text]
            if not all(characters):
                return None
            return [c[0][0] for c in characters], "".join(c[1] for c in characters)
        s, g = part(surname, True), part(given.strip(" "), False)
        if not s or not g:
            return None, None
        return word(s[0]) + " " + word(g[0]), s[1] + g[1]

    def test_records_carry_the_reviewed_readings(self):
        for args in (["--kind", "single", "--sex", "female"], ["--kind", "compound"],
                     ["--kind", "wuxia", "--surname-list", "compound", "--sex", "female"],
                     ["--kind", "wuxia"], ["--kind", "typed", "--surname", "钟"]):
            with self.subTest(args=args):
                result = run(*args, "--seed", "11", "--count", "3000", "--format", "json")
                for record in json.loads(result.stdout.decode("utf-8")):
                    self.assertEqual((record["pinyin"], record["traditional"]),
                                     self.expected(record["surname"], record["given_name"]),
                                     record["name"])
                    self.assertEqual(len(record["traditional"]), len(record["name"]))

    def test_csv_reads_back_as_json_and_raw_keeps_the_padding(self):
        args = ["--kind", "single", "--seed", "8", "--count", "2000", "--raw"]
        records = json.loads(run(*args, "--format", "json").stdout.decode("utf-8"))
        rows = list(csv.DictReader(io.StringIO(run(*args, "--format", "csv").stdout.decode())))
        self.assertEqual([(r["pinyin"], r["traditional"]) for r in records],
                         [(r["pinyin"], r["traditional"]) for r in rows])
        padded = [r for r in records if "  " in r["name"]]
        self.assertTrue(padded)
        for record in padded:
            self.assertEqual(record["traditional"].index("  "), record["name"].index("  "))
            self.assertNotIn("  ", record["pinyin"])

    def test_text_gives_the_reading_after_a_tab_and_the_traditional_names(self):
        args = ["--kind", "wuxia", "--seed", "21", "--count", "500"]
        records = json.loads(run(*args, "--format", "json").stdout.decode("utf-8"))
        self.assertEqual(lines(run(*args, "--pinyin")),
                         [r["name"] + "\t" + r["pinyin"] for r in records])
        self.assertEqual(lines(run(*args, "--script", "traditional")),
                         [r["traditional"] for r in records])
        gbk = run(*args, "--script", "traditional", "--pinyin", "--encoding", "gbk")
        self.assertEqual(gbk.returncode, 0, gbk.stderr)
        self.assertEqual(lines(gbk, "gbk")[0].split("\t")[0], records[0]["traditional"])

    def test_what_has_no_reading_is_null_and_never_guessed(self):
        result = run("--kind", "typed", "--surname", "\U00020BB7", "--seed", "1", "--count", "5",
                     "--format", "json")
        for record in json.loads(result.stdout.decode("utf-8")):
            self.assertIsNone(record["pinyin"])
            self.assertIsNone(record["traditional"])
        text = run("--kind", "typed", "--surname", "Lee", "--seed", "1", "--count", "5", "--pinyin")
        self.assertTrue(all(line.endswith("\t") for line in lines(text)))
        for surname, encoding in (("\U00020BB7", "gbk"), ("Lee", "utf-8"), ("\U00020BB7", "utf-8")):
            with self.subTest(surname=surname, encoding=encoding):
                refused = run("--kind", "typed", "--surname", surname, "--script", "traditional",
                              "--encoding", encoding)
                self.assertEqual(refused.returncode, 2)
                self.assertEqual(refused.stdout, b"")
        self.assertEqual(run("--pinyin", "--format", "csv").returncode, 2)
        self.assertEqual(run("--script", "cursive").returncode, 2)


class Unique(unittest.TestCase):
    """--unique: every name once; more than the kind can make is refused up front."""

    lists = None

    @classmethod
    def setUpClass(cls):
        cls.lists = Lists()

    def available(self, surnames, given):
        return len(set(surnames)) * len(set(given))

    def test_all_names_of_a_kind_come_once_each(self):
        lists = self.lists
        cases = [
            (["--kind", "typed", "--surname", "李"], self.available(["李"], lists.given["male"])),
            (["--kind", "wuxia", "--surname", "燕", "--sex", "female"],
             self.available(["燕"], lists.wuxia["female"])),
            (["--kind", "compound", "--sex", "female"],
             self.available(lists.compound, lists.given["female"])),
            (["--kind", "wuxia", "--sex", "female"],
             self.available(lists.single, lists.wuxia["female"])),
        ]
        for args, available in cases:
            with self.subTest(args=args):
                result = run(*args, "--unique", "--count", str(available), "--raw", "--seed", "5",
                             timeout=300)
                self.assertEqual(result.returncode, 0, result.stderr)
                names = lines(result)
                self.assertEqual(len(names), available)
                self.assertEqual(len(set(names)), available)
                too_many = run(*args, "--unique", "--count", str(available + 1))
                self.assertEqual(too_many.returncode, 2)
                self.assertEqual(too_many.stdout, b"")
                self.assertIn(f"only {available} different names", too_many.stderr.decode())

    def test_names_the_draws_never_reach_are_refused_before_printing(self):
        # Single surnames with male given names: the draws of a frozen tick counter run in a
        # cycle that pairs only some surnames with some given names.
        args = ["--kind", "single", "--seed", "1", "--unique"]
        available = self.available(self.lists.single, self.lists.given["male"])
        refused = run(*args, "--count", str(available), timeout=300)
        self.assertEqual(refused.returncode, 2)
        self.assertEqual(refused.stdout, b"")
        message = refused.stderr.decode()
        self.assertIn(f"different names (of {available} that its lists hold)", message)
        reached = int(message.split("reached only ")[1].split()[0])
        self.assertLess(reached, available)
        result = run(*args, "--count", str(reached), "--format", "csv", timeout=300)
        self.assertEqual(result.returncode, 0, result.stderr)
        names = lines(result)[1:]
        self.assertEqual(len(names), reached)
        self.assertEqual(len(set(names)), reached)

    def test_every_kind_states_how_many_it_can_make(self):
        lists = self.lists
        for sex in ("male", "female"):
            cases = [
                (["--kind", "single"], self.available(lists.single, lists.given[sex])),
                (["--kind", "compound"], self.available(lists.compound, lists.given[sex])),
                (["--kind", "wuxia"], self.available(lists.single, lists.wuxia[sex])),
                (["--kind", "wuxia", "--surname-list", "compound"],
                 self.available(lists.compound, lists.wuxia[sex])),
            ]
            for args, available in cases:
                with self.subTest(args=args, sex=sex):
                    result = run(*args, "--sex", sex, "--unique", "--count", "10000000")
                    self.assertEqual(result.returncode, 2)
                    self.assertIn(f"only {available} different names", result.stderr.decode())

    def test_unique_names_follow_the_seed(self):
        args = ["--kind", "wuxia", "--unique", "--count", "2000", "--seed", "42"]
        self.assertEqual(run(*args).stdout, run(*args).stdout)


class BadInput(unittest.TestCase):
    """A clear message, exit code 2 and nothing on standard output."""

    # The parser is the same on every platform: under Wine only the rows that pass through the
    # Windows side run (the UTF-16 command line, surnames measured in characters, control
    # characters that arrive as UTF-16), marked by WINDOWS_ROWS below.
    CASES = [
        (["--colour", "red"], "unknown option '--colour'"),
        (["extra"], "unexpected argument 'extra'"),
        (["--kind", "elvish"], "unknown kind 'elvish'"),
        (["--kind", "精灵"], "unknown kind '精灵'"),
        (["--kind"], "--kind needs a value"),
        (["--sex", "other"], "unknown sex 'other'"),
        (["--format", "xml"], "unknown format 'xml'"),
        (["--encoding", "big5"], "unknown encoding 'big5'"),
        (["--count"], "--count needs a value"),
        (["--count", "ten"], "--count needs a whole number, not 'ten'"),
        (["--count", "-5"], "--count needs a whole number, not '-5'"),
        (["--count", "1e3"], "--count needs a whole number, not '1e3'"),
        (["--count="], "--count needs a whole number, not ''"),
        (["--count", "0"], "--count must be between 1 and 10000000, not 0"),
        (["--count", "10000001"], "--count must be between 1 and 10000000, not 10000001"),
        (["--count", "99999999999999999999999"], "--count must be between 1 and 10000000"),
        (["--seed", "4294967296"], "--seed must be between 0 and 4294967295"),
        (["--seed", "0x10"], "--seed needs a whole number, not '0x10'"),
        (["--kind", "typed"], "--kind typed needs --surname"),
        (["--kind", "typed", "--surname", ""], "the surname is empty"),
        (["--kind", "typed", "--surname", "李" * 17],
         "the surname is too long: at most 16 characters, not 17"),
        (["--kind", "typed", "--surname", "李\n"], "the surname holds a control character"),
        (["--kind", "typed", "--surname", "李\u0085"], "a control character (U+0085)"),
        (["--kind", "typed", "--surname", "\u202e李"], "a control character (U+202E)"),
        (["--kind", "wuxia", "--surname", "李\u2066"], "a control character (U+2066)"),
        # What the user typed comes back escaped, so it cannot steer the terminal.
        (["--kind", "\x1b]0;TITLE\x07"], "unknown kind '\\u{1B}]0;TITLE\\u{7}'"),
        (["--sex", "\u202eelam"], "unknown sex '\\u{202E}elam'"),
        (["--format=\x9bjson"], "unknown format '\\u{9B}json'"),
        (["--encoding", "gbk\r"], "unknown encoding 'gbk\\u{D}'"),
        (["--surname-list", "\x7f"], "unknown surname list '\\u{7F}'"),
        (["--count", "5\x08"], "--count needs a whole number, not '5\\u{8}'"),
        (["--\x1b[2J"], "unknown option '--\\u{1B}[2J'"),
        (["\u2067x"], "unexpected argument '\\u{2067}x'"),
        (["--kind", "single", "--surname", "李"], "--surname goes with --kind typed or wuxia"),
        (["--kind", "compound", "--surname-list", "single"],
         "--surname-list goes with --kind wuxia"),
        (["--kind", "typed", "--surname", "李", "--unique", "--count", "1901"],
         "this kind makes only 1900 different names"),
    ]

    WINDOWS_ROWS = ("unknown kind '精灵'", "at most 16 characters, not 17", "control character")

    def test_bad_input_is_refused_before_anything_is_printed(self):
        for args, message in self.CASES:
            if CONFIG["tier"] != "native" and not any(m in message for m in self.WINDOWS_ROWS):
                continue
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                error = result.stderr.decode()
                self.assertIn(message, error)
                self.assertEqual([c for c in error if is_control(c) and c not in "\r\n"], [])

    def test_bytes_that_are_not_utf8_come_back_escaped(self):
        if CONFIG["emulator"]:
            self.skipTest("a Windows command line is UTF-16: it has no such bytes")
        result = run(b"--kind", b"\xff\x1b[31m")
        self.assertEqual(result.returncode, 2)
        self.assertIn("unknown kind '\\xFF\\u{1B}[31m'", result.stderr.decode())

    def test_the_longest_surname_is_accepted(self):
        result = run("--kind", "typed", "--surname", "李" * 16, "--count", "1")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(lines(result)[0].startswith("李" * 16))

    def test_chinese_kind_names_are_the_english_ones(self):
        for chinese, english, extra in (("单姓", "single", []), ("复姓", "compound", []),
                                        ("指定姓氏", "typed", ["--surname", "李"]),
                                        ("武侠名", "wuxia", [])):
            with self.subTest(chinese):
                args = ["--seed", "8", "--count", "20", "--format", "csv", *extra]
                self.assertEqual(run("--kind", chinese, *args).stdout,
                                 run("--kind", english, *args).stdout)


class Exits(unittest.TestCase):
    """Exit 1 when the output cannot be written; --version gives the build's version."""

    def test_output_that_cannot_be_written_ends_with_exit_1(self):
        for args in (["--count", "200000"], ["--count", "1"], ["--help"], ["--version"]):
            with self.subTest(args=args):
                command = CONFIG["emulator"] + [CONFIG["program"], *args]
                with open("/dev/full", "wb") as full, tempfile.TemporaryFile() as err:
                    code = subprocess.run(command, stdout=full, stderr=err, timeout=120).returncode
                    err.seek(0)
                    error = err.read().decode()
                self.assertEqual(code, 1)
                if args[0] == "--count":
                    self.assertIn("cannot write the names", error)

    def test_version_is_the_builds(self):
        result = run("--version")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.decode(), f"liuting-names {CONFIG['version']}\n")


class ClosedPipe(unittest.TestCase):
    """A reader that goes away ends the program quietly."""

    def test_a_closed_pipe_ends_the_program_quietly(self):
        for fmt in ("text", "json"):
            with self.subTest(fmt):
                command = CONFIG["emulator"] + [CONFIG["program"], "--count", "10000000",
                                                "--format", fmt]
                child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                first = child.stdout.read(100000)
                child.stdout.close()
                error = child.stderr.read()
                self.assertEqual(child.wait(timeout=60), 0)
                self.assertEqual(error, b"")
                self.assertTrue(first)


class Failures(unittest.TestCase):
    """What stops a run is said in one line on standard error, with exit code 1."""

    ACTIONS = [(["--count", "5"], "cannot write the names"),
               (["--help"], "cannot write the help text"),
               (["--version"], "cannot write the version")]

    def test_no_standard_output_is_an_error(self):
        if CONFIG["emulator"]:
            self.skipTest("Wine gives a closed descriptor a handle: detached_test.cpp starts it")
        for args, _ in self.ACTIONS:
            with self.subTest(args=args):
                code, error = run_to(None, *args)
                self.assertEqual(code, 1)
                self.assertEqual(error, "liuting-names: there is no standard output to write to\n")

    def test_a_full_standard_output_is_an_error(self):
        for args, message in self.ACTIONS:
            with self.subTest(args=args), open("/dev/full", "wb") as full:
                code, error = run_to(full, *args)
                self.assertEqual(code, 1)
                self.assertEqual(error, f"liuting-names: {message}\n")

    def test_running_out_of_memory_is_one_line_and_exit_code_1(self):
        if CONFIG["emulator"]:
            self.skipTest("the address space is bounded on the Linux side only")
        limit = 48 << 20
        with open(os.devnull, "wb") as null:
            if run_to(null, "--count", "5", limit=limit)[0] != 0:
                self.skipTest("the program cannot start in 48 MiB here (a sanitizer build)")
            # The set of different names outgrows the limit.
            code, error = run_to(null, "--kind", "single", "--unique", "--count", "700000",
                                 limit=limit)
        self.assertEqual(code, 1)
        self.assertEqual(error, "liuting-names: out of memory\n")


class Help(unittest.TestCase):
    def test_help_is_the_readme_section(self):
        with open(os.path.join(HERE, "..", "..", "README.md"), encoding="utf-8") as f:
            readme = f.read()
        result = run("--help")
        self.assertEqual(result.returncode, 0)
        self.assertIn("\n" + result.stdout.decode("utf-8") + "```\n<!-- end of --help -->",
                      readme)


WINDOWS_TESTS = ["GoldenOutput", "Exits", "Formats.test_gbk_output_is_the_utf8_output_in_gbk",
                 "Formats.test_surnames_gbk_cannot_spell_stay_whole",
                 "Formats.test_json_and_csv_carry_the_same_names_as_text",
                 "Readings.test_text_gives_the_reading_after_a_tab_and_the_traditional_names",
                 "BadInput.test_bad_input_is_refused_before_anything_is_printed",
                 "Failures.test_a_full_standard_output_is_an_error"]


def write_golden():
    os.makedirs(GOLDEN, exist_ok=True)
    for name, args in GOLDEN_CASES:
        result = run(*args)
        if result.returncode != 0:
            sys.exit(result.stderr.decode())
        with open(golden_path(name), "wb") as f:
            f.write(result.stdout)
        print(f"{name}: {len(result.stdout)} bytes")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--lists", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--tier", default="native", choices=["native", "win64", "win32"])
    parser.add_argument("--version", default="")
    parser.add_argument("--write-golden", action="store_true")
    options, rest = parser.parse_known_args()
    CONFIG.update(program=options.program, lists=options.lists, tier=options.tier,
                  version=options.version,
                  emulator=[part for part in options.emulator.split(";") if part])
    if options.write_golden:
        write_golden()
        return
    if not rest:
        rest = (["GoldenOutput"] if options.tier == "win32" else
                WINDOWS_TESTS if options.tier == "win64" else [])
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
