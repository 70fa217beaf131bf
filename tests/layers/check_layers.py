#!/usr/bin/env python3
"""Checks that every include between top-level folders is one that README.md's architecture table
allows, and that the table names every folder that holds code.

Usage: check_layers.py SOURCE_DIR
Prints each include that crosses a layer it may not, and exits 1 if there is any."""

import pathlib
import re
import sys

CODE = {".h", ".cpp", ".in"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)
ROW = re.compile(r"^\| `(\w+)/` \| (.*) \|$")


def allowed_includes(readme: str) -> dict[str, set[str] | None]:
    section = readme.split("<!-- may include -->")[1].split("<!-- end of may include -->")[0]
    table = {}
    for line in section.splitlines():
        row = ROW.match(line.strip())
        if row:
            table[row.group(1)] = set(re.findall(r"`(\w+)/`", row.group(2)))
            if row.group(2) == "every folder":
                table[row.group(1)] = None
    return table


def includes(root: pathlib.Path):
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root)
        if relative.parts[0] in ("build", ".git") or path.suffix not in CODE:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for folder in INCLUDE.findall(text):
            yield relative, folder


def main() -> int:
    root = pathlib.Path(sys.argv[1])
    table = allowed_includes((root / "README.md").read_text(encoding="utf-8"))
    faults = []
    for path, folder in includes(root):
        home = path.parts[0]
        if home not in table:
            faults.append(f"{path}: its folder {home}/ has no row in README's table")
        elif table[home] is None or folder == home or folder not in table:
            continue
        elif folder not in table[home]:
            faults.append(f"{path}: includes {folder}/, which {home}/ may not")
    for fault in sorted(set(faults)):
        print(fault)
    print(f"{len(table)} folders in the table, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
