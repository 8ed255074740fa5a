#!/bin/sh
# clang-tidy with the repository's .clang-tidy over the programs' own sources (not the tests
# or benchmarks), on the compile commands of a configured build.
#   tools/tidy.sh [BUILD_DIR]    (default build/, as run-tests.sh leaves it)
# Fails on any finding.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source_dir/build}
if ! command -v run-clang-tidy >/dev/null 2>&1; then
    echo "tidy.sh: clang-tidy is not installed (Debian: clang-tidy; tools/setup.sh installs it)"
    exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
    echo "tidy.sh: no compile_commands.json in $build (run ./run-tests.sh first)"
    exit 1
fi
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
folders='platform|archive|bbs|config|core|archiving|fileops|sysop|zorbel|tovlin|archivers|tools'
log="$build/tidy.log"
if run-clang-tidy -p "$build" -j "$jobs" -quiet "^$source_dir/($folders)/" >"$log" 2>&1 &&
    ! grep -qE '(warning|error): ' "$log"; then
    echo "clang-tidy: no findings"
    exit 0
fi
grep -E '(warning|error): ' "$log" | sort -u | head -n 60
echo "clang-tidy found the above; the whole output is in $log"
exit 1
