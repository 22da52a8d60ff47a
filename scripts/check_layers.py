#!/usr/bin/env python3
"""Fails when a library's file includes a header of a library it does not link (directly or through others).

Usage: check_layers.py LIBRARIES_JSON SRC_ROOT
LIBRARIES_JSON maps each library to its folder, sources and declared links (written by CMake; relative
paths are taken from the file's folder). A file belongs
to the library that lists its source (a header goes with the source of the same name), otherwise to the
library whose folder holds it most closely. Includes that do not name a file under SRC_ROOT are outside
headers and are not checked.
"""
import json
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def main(libraries_json, src_root):
    libs = json.loads(Path(libraries_json).read_text())
    root = Path(src_root).resolve()
    base = Path(libraries_json).resolve().parent  # relative folders are the file's own
    dirs = {name: (base / lib["dir"]).resolve() for name, lib in libs.items()}
    by_stem = {}
    for name, lib in libs.items():
        for source in lib["sources"]:
            by_stem[(base / source).resolve().with_suffix("")] = name

    def owner(path):
        if path.with_suffix("") in by_stem:
            return by_stem[path.with_suffix("")]
        holders = [n for n, d in dirs.items() if path.is_relative_to(d)]
        return max(holders, key=lambda n: len(dirs[n].parts), default=None)

    def closure(name, seen=None):
        seen = set() if seen is None else seen
        if name not in seen:
            seen.add(name)
            for dep in libs.get(name, {}).get("deps", []):
                if dep in libs:
                    closure(dep, seen)
        return seen

    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp") or not path.is_file():
            continue
        mine = owner(path)
        if mine is None:
            continue
        allowed = closure(mine)
        for included in INCLUDE.findall(path.read_text(errors="replace")):
            target = root / included
            if not target.is_file():
                continue
            theirs = owner(target.resolve())
            if theirs is not None and theirs not in allowed:
                faults.append(f"{path.relative_to(root)}: includes {included} of {theirs}, "
                              f"which {mine} does not link")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} include(s) across layers" if faults else "every include follows the links")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
