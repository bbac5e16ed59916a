#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses it as a user would: a tiny C consumer
# built through find_package(Enthalpix) and through pkg-config, and the Python package
# installed with pip into that same prefix (a virtual environment).
# Usage: tests/package/check.sh [build dir]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

# The prefix is a virtual environment, so pip installs into it; Debian's setuptools
# (a system package) builds the wheel without fetching anything.
/usr/bin/python3 -m venv --system-site-packages "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

export LD_LIBRARY_PATH="$prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
unset ENTHALPIX_SCRIPTBIND
export ENTHALPIX_DATA="$prefix/fluids"

cmake -S "$root/tests/package/consumer" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
"$work/cmake-build/core_consumer"
"$work/cmake-build/scriptbind_consumer"

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
cc -o "$work/core_pc" "$root/tests/package/consumer/core_consumer.c" $(pkg-config --cflags --libs enthalpix)
cc -o "$work/sb_pc" "$root/tests/package/consumer/scriptbind_consumer.c" $(pkg-config --cflags --libs scriptbind)
"$work/core_pc"
"$work/sb_pc"

# pip builds in the folder it is given: hand it a copy, so the source tree stays clean.
cp -r "$root/python" "$work/python-src"
rm -rf "$work/python-src/build" "$work/python-src"/*.egg-info
"$prefix/bin/python" -m pip install --quiet --no-build-isolation --no-index "$work/python-src"
(cd "$work" && "$prefix/bin/python" - <<'PY'
import enthalpix, os, sys
from enthalpix import ScriptBind
path = enthalpix._scriptbind.find_library()
assert path.startswith(sys.prefix), path
eh = ScriptBind()
eh.setfluid("IF97", ["water"])
h = eh.enthalpy("Pq", 1.0, 1.0)
print("python: h(1 bar, q 1) = %.4f kJ/kg from %s" % (h, os.path.relpath(path, sys.prefix)))
assert 2674.0 < h < 2676.0
PY
)
echo "package check: passed"
