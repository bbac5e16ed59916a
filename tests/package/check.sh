#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses it as a user would, without any
# setting (no ENTHALPIX_DATA, no configuration file, no ENTHALPIX_SCRIPTBIND, no
# LD_LIBRARY_PATH): C and C++ consumers built through find_package(Enthalpix) and
# through pkg-config (with the rpath the README tells of), the Python package
# installed with pip into that same prefix (a virtual environment), and the code
# examples of the README and the guides run against the installed package.
# Usage: tests/package/check.sh [build dir]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

# The prefix is a virtual environment, so pip installs into it; Debian's setuptools and
# wheel (system packages that scripts/setup installs) build the package without fetching
# anything. These are the README's install lines as written.
/usr/bin/python3 -m venv --system-site-packages "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

# No setting names a data folder: an empty home, the environment cleared. The data
# folder is then the installed fluid folder, unless this machine has a system-wide
# configuration or data in the fixed folder, which the installed libraries honour first.
unset ENTHALPIX_SCRIPTBIND ENTHALPIX_DATA LD_LIBRARY_PATH PYTHONPATH
export HOME="$work/home"
mkdir -p "$HOME"
if [ -e /etc/enthalpix.conf ]; then echo "package check: note: /etc/enthalpix.conf exists and names the data folder"; fi
if [ -d /opt/Enthalpix/fluids ]; then echo "package check: note: /opt/Enthalpix/fluids exists and may be the data folder"; fi

cmake -S "$root/tests/package/consumer" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
"$work/cmake-build/core_consumer"
"$work/cmake-build/scriptbind_consumer"
"$work/cmake-build/scriptbind_consumer_cxx"

# pkg-config gives no rpath: the program names the library folder itself.
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
rpath="-Wl,-rpath,$prefix/lib"
cc -o "$work/core_pc" "$root/tests/package/consumer/core_consumer.c" $(pkg-config --cflags --libs enthalpix) "$rpath"
cc -o "$work/sb_pc" "$root/tests/package/consumer/scriptbind_consumer.c" $(pkg-config --cflags --libs scriptbind) "$rpath"
c++ -std=c++17 -o "$work/sb_pc_cxx" "$root/tests/package/consumer/scriptbind_consumer.cpp" \
  $(pkg-config --cflags --libs scriptbind) "$rpath"
"$work/core_pc"
"$work/sb_pc"
"$work/sb_pc_cxx"

# pip builds in the folder it is given: hand it a copy, so the source tree stays clean.
cp -r "$root/python" "$work/python-src"
rm -rf "$work/python-src/build" "$work/python-src"/*.egg-info
"$prefix/bin/pip" install --quiet --no-build-isolation "$work/python-src"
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
# The README's and the guides' examples, as written, with the installed package.
"$prefix/bin/python" "$root/tools/doc_examples.py" --prefix "$prefix" "$root/README.md" \
  $(find "$root/docs" -maxdepth 1 -name '*.md' ! -name ARCHITECTURE.md | sort)
echo "package check: passed"
