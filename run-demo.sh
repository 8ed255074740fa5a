#!/bin/sh
# Builds zorbel and starts it on a small demo tree: drive C is demo/C, drive D is demo/D.
# The tree is made afresh each time (tools/make_demo_tree.sh); zorbel keeps its ZORBEL.DEF
# next to the program in build/bin.
set -eu
cd "$(dirname "$0")"
top=$(pwd)
. tools/setup.sh

ensure_packages
configure_and_build "${BUILD_DIR:-build}"
tools/make_demo_tree.sh demo
bin="$top/${BUILD_DIR:-build}/bin"
cd demo/C
if [ ! -t 0 ] || [ ! -t 1 ]; then
    echo "The demo tree is ready in $top/demo; start zorbel from a terminal to see it."
    exit 0
fi
DOS_DRIVES="C=$top/demo/C;D=$top/demo/D" PATH="$bin:$PATH" exec "$bin/zorbel"
