#!/bin/sh
# Builds zorbel and starts it on a small demo tree: drive C is demo/C, drive D is demo/D.
# The tree is made afresh each time (tools/make_demo_tree.sh). zorbel is "installed" in
# C:\ZORBEL (links to the build) and found there through PATH; its ZORBEL.DEF is kept from one
# run to the next.
set -eu
cd "$(dirname "$0")"
top=$(pwd)
. tools/setup.sh

build_dir=${BUILD_DIR:-build}
case $build_dir in
    /*) ;;
    *) build_dir="$top/$build_dir" ;;
esac
ensure_packages "$ZORBEL_PROGRAM_PACKAGES"
# Only what the demo runs: the programs, the archiver programs and the help file. A new build
# directory leaves the tests and benchmarks out, so gtest, benchmark and libvterm are not needed;
# an existing one keeps its options.
if [ -f "$build_dir/CMakeCache.txt" ]; then
    configure "$build_dir"
else
    configure "$build_dir" -DZORBEL_TESTS=OFF -DZORBEL_BENCH=OFF
fi
cmake --build "$build_dir" -j "$(job_count)" --target programs
bin="$build_dir/bin"

program="$top/demo/C/ZORBEL"
saved=""
if [ -f "$program/ZORBEL.DEF" ]; then
    saved=$(mktemp)
    cp "$program/ZORBEL.DEF" "$saved"
fi
tools/make_demo_tree.sh demo
mkdir -p "$program"
ln -sf "$bin/zorbel" "$program/zorbel"
[ -f "$bin/ZORBEL.HLP" ] && ln -sf "$bin/ZORBEL.HLP" "$program/ZORBEL.HLP"
if [ -n "$saved" ]; then
    mv "$saved" "$program/ZORBEL.DEF"
fi

if [ ! -t 0 ] || [ ! -t 1 ]; then
    echo "The demo tree is ready in $top/demo; start ./run-demo.sh from a terminal to see zorbel."
    exit 0
fi
cd "$top/demo/C"
DOS_DRIVES="C=$top/demo/C;D=$top/demo/D" PATH="$program:$PATH" exec "$program/zorbel"
