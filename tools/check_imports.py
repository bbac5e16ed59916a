#!/usr/bin/env python3
"""Checks that imports between the libraries of src/ run one way.

Usage: check_imports.py SRC_DIR

A model library (every folder of src/ but common, portix, core and scriptbind)
includes its own headers, src/common, the portability layer, the public headers and,
of another part of the suite, only a procedure list: another library's api.def or
the core's callbacks (core/callbacks.def, core/callbacks.hpp). The core includes its
own headers, src/common, the portability layer, the public headers and the models'
api.def lists. ScriptBind, which links everything into one image, may include
anything. Each include that breaks the rule is printed; the exit code is 1 if any does.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
BELOW_ALL = {"common", "portix", "enthalpix"}
CALLBACKS = {"core/callbacks.def", "core/callbacks.hpp"}


def allowed(part, target):
    top = target.split("/", 1)[0]
    if top == part or top in BELOW_ALL or "/" not in target:
        return True
    if target.endswith("/api.def"):
        return True
    return part != "core" and target in CALLBACKS


def main(argv):
    src = argv[1]
    bad = []
    for part in sorted(os.listdir(src)):
        folder = os.path.join(src, part)
        if not os.path.isdir(folder) or part in ("common", "portix", "scriptbind"):
            continue
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith((".cpp", ".hpp", ".h", ".def")):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m and not allowed(part, m.group(1)):
                            bad.append(f"{os.path.relpath(path, src)}:{number}: {m.group(1)}")
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
