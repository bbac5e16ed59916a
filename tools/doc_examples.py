#!/usr/bin/env python3
"""Runs the code examples of the user documentation, so that the guides stay true.

Usage: doc_examples.py BUILD_DIR FILE.md [FILE.md ...]
       doc_examples.py --prefix PREFIX FILE.md [FILE.md ...]

Every fenced block whose info string is `python` runs; the blocks of one file run in
order in one namespace (a later block may use what an earlier one set up). A block
fenced as `c` is a whole program: it is compiled and run. Blocks in other languages,
or with no language, are text. A block that raises, or a C program that fails to build
or exits non-zero, fails the run with its file and line. Then every statement of
tools/doc_statements.py is checked against the same library. The examples run in an
empty temporary folder, so none depends on the folder it is started from.

With BUILD_DIR the examples use that build: the package of the source tree, with
libScriptBind.so and the fluid folder of BUILD_DIR named by ENTHALPIX_SCRIPTBIND and
ENTHALPIX_DATA; C programs compile against include/ and BUILD_DIR/lib. With --prefix
they run as a user of an installed prefix runs them, without any setting: run this
script with the Python that has the package installed; ENTHALPIX_SCRIPTBIND and
ENTHALPIX_DATA are removed from the environment, and C programs compile against
PREFIX/include and PREFIX/lib.
"""
import os
import re
import subprocess
import sys
import tempfile
import traceback

FENCE = re.compile(r"^(\s*)```(\S*)\s*$")


def blocks(path):
    """(language, first line number, code) of every fenced block of a Markdown file."""
    out = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    i = 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m:
            i += 1
            continue
        indent, lang = m.group(1), m.group(2).lower()
        start = i + 1
        i += 1
        body = []
        while i < len(lines) and not FENCE.match(lines[i]):
            line = lines[i]
            body.append(line[len(indent):] if line.startswith(indent) else line)
            i += 1
        i += 1
        out.append((lang, start + 1, "\n".join(body) + "\n"))
    return out


def run_c(include, lib, code, tmp, name):
    src = os.path.join(tmp, name + ".c")
    exe = os.path.join(tmp, name)
    with open(src, "w", encoding="utf-8") as f:
        f.write(code)
    cc = subprocess.run(["cc", "-o", exe, src, "-I", include, "-lm",
                         "-L", lib, "-Wl,-rpath," + lib, "-lScriptBind"],
                        capture_output=True, text=True)
    if cc.returncode != 0:
        return "does not compile:\n" + cc.stderr
    run = subprocess.run([exe], capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        return "exits %d:\n%s%s" % (run.returncode, run.stdout, run.stderr)
    return None


def main(argv):
    if len(argv) < 3 or (argv[1] == "--prefix" and len(argv) < 4):
        print(__doc__)
        return 2
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if argv[1] == "--prefix":
        prefix = os.path.abspath(argv[2])
        pages = argv[3:]
        include, lib = os.path.join(prefix, "include"), os.path.join(prefix, "lib")
        for name in ("ENTHALPIX_SCRIPTBIND", "ENTHALPIX_DATA"):
            os.environ.pop(name, None)
    else:
        build = os.path.abspath(argv[1])
        pages = argv[2:]
        include, lib = os.path.join(root, "include"), os.path.join(build, "lib")
        os.environ["ENTHALPIX_SCRIPTBIND"] = os.path.join(lib, "libScriptBind.so")
        os.environ["ENTHALPIX_DATA"] = os.path.join(build, "fluids")
        sys.path.insert(0, os.path.join(root, "python"))
    pages = [os.path.abspath(p) for p in pages]
    ran = failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        os.chdir(tmp)
        for path in pages:
            namespace = {"__name__": "__doc_example__"}
            for lang, line, code in blocks(path):
                where = "%s:%d" % (os.path.relpath(path, root), line)
                error = None
                if lang in ("python", "py"):
                    try:
                        exec(compile(code, where, "exec"), namespace)
                    except Exception:  # report every failing example, not just the first
                        error = traceback.format_exc(limit=3)
                elif lang == "c":
                    error = run_c(include, lib, code, tmp, "example%d" % ran)
                else:
                    continue
                ran += 1
                if error:
                    failed += 1
                    print("FAILED %s (%s)\n%s" % (where, lang, error))
        # The guides' statements of values, ranges, pairs and messages (tools/doc_statements.py).
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import doc_statements
        from enthalpix import ScriptBind
        for path, phrase, error in doc_statements.run(ScriptBind(), root):
            failed += 1
            print("FAILED statement of %s: \"%s\"\n%s" % (path, phrase, error))
        ran += len(doc_statements.STATEMENTS)
        os.chdir(root)
    print("%d passed, %d failed" % (ran - failed, failed))
    return 1 if failed or ran == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
