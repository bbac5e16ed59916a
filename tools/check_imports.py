#!/usr/bin/env python3
"""Checks that imports between the libraries of src/ run one way.

Usage: check_imports.py SRC_DIR

A model library (every folder of src/ but common, portix, core and scriptbind)
includes its own headers, src/common, the portability layer, the public headers and,
of another part of the suite, only a procedure list: another library's api.def or
the core's callbacks (core/callbacks.def, core/callbacks.hpp). The core includes its
own headers, src/common, the portability layer, the public headers and the models'
api.def lists. ScriptBind, which links everything into one image, may include
anything. src/common includes only itself and the public headers, src/portix only
itself, src/common and the public headers. The core's own folders (services,
interface, adapters, ...) are not ordered among themselves. Each include that breaks
the rule is printed; the exit code is 1 if any does.

    check_imports.py --self-test    checks the rule on a small tree of its own
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
BELOW_ALL = {"common", "portix", "enthalpix"}
CALLBACKS = {"core/callbacks.def", "core/callbacks.hpp"}


# What the two bottom layers may include besides themselves.
BOTTOM = {"common": {"enthalpix"}, "portix": {"common", "enthalpix"}}


def allowed(part, target):
    top = target.split("/", 1)[0]
    if part in BOTTOM:
        return top == part or top in BOTTOM[part] or "/" not in target
    if top == part or top in BELOW_ALL or "/" not in target:
        return True
    if target.endswith("/api.def"):
        return True
    return part != "core" and target in CALLBACKS


def check(src):
    """The includes of the tree src that break the rule, as "path:line: target"."""
    bad = []
    for part in sorted(os.listdir(src)):
        folder = os.path.join(src, part)
        if not os.path.isdir(folder) or part == "scriptbind":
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
    return bad


def self_test():
    """A small tree with one allowed and one forbidden include per layer."""
    import tempfile
    files = {
        "common/a.hpp": ['"common/b.hpp"', '"enthalpix/enthalpix.h"', '"core/callbacks.hpp"', '"portix/p.hpp"'],
        "portix/p.cpp": ['"common/a.hpp"', '"core/folders/folders.hpp"'],
        "kova/k.cpp": ['"core/callbacks.def"', '"cubix/api.def"', '"core/interface/base.hpp"'],
        "core/adapters/x.cpp": ['"core/interface/base.hpp"', '"kova/api.def"', '"kova/k.hpp"', '"core/callbacks.hpp"'],
        "scriptbind/s.cpp": ['"core/interface/base.hpp"'],
    }
    with tempfile.TemporaryDirectory() as src:
        for path, includes in files.items():
            os.makedirs(os.path.join(src, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(src, path), "w", encoding="utf-8") as f:
                f.write("".join("#include %s\n" % i for i in includes))
        got = check(src)
    want = ["common/a.hpp:3: core/callbacks.hpp", "common/a.hpp:4: portix/p.hpp",
            "core/adapters/x.cpp:3: kova/k.hpp", "kova/k.cpp:3: core/interface/base.hpp",
            "portix/p.cpp:2: core/folders/folders.hpp"]
    if sorted(got) != want:
        print("self-test: found %r, expected %r" % (sorted(got), want))
        return 1
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    bad = check(argv[1])
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
