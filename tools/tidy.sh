#!/bin/sh
# clang-tidy with the repository's .clang-tidy over the programs' own sources (not the tests
# or benchmarks), on the compile commands of a configured build. Fails on any finding.
#   tools/tidy.sh [BUILD_DIR]            every source (CI); BUILD_DIR defaults to build/
#   tools/tidy.sh --changed [BUILD_DIR]  the sources this branch changed against main, and the
#                                        source beside each changed header (run-tests.sh)
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
changed=no
if [ "${1:-}" = "--changed" ]; then
    changed=yes
    shift
fi
build=${1:-$source_dir/build}
if ! command -v clang-tidy >/dev/null 2>&1; then
    echo "tidy.sh: clang-tidy is not installed (Debian: clang-tidy; tools/setup.sh installs it)"
    exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
    echo "tidy.sh: no compile_commands.json in $build (run ./run-tests.sh first)"
    exit 1
fi
jobs=${ZORBEL_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 8 ] && jobs=8
folders='platform|archive|bbs|config|core|archiving|fileops|sysop|zorbel|tovlin|archivers|tools'
log="$build/tidy.log"
# The compile commands are GCC's: a warning option clang does not know is no finding.
extra=-Wno-unknown-warning-option
cd "$source_dir"

if [ $changed = yes ]; then
    base=$(git merge-base HEAD main 2>/dev/null) || exit 0
    files=$({ git diff --name-only "$base" -- && git ls-files --others --exclude-standard; } |
        grep -E "^($folders)/" | sed -n 's/\.h$/.cpp/; /\.cpp$/p' | sort -u |
        while read -r f; do if [ -f "$f" ]; then echo "$f"; fi; done)
    [ -z "$files" ] && exit 0
    # shellcheck disable=SC2086
    echo $files | tr ' ' '\n' |
        xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet --extra-arg=$extra >"$log" 2>&1 || true
else
    run-clang-tidy -p "$build" -j "$jobs" -quiet -extra-arg=$extra "^$source_dir/($folders)/" >"$log" 2>&1 || true
fi
if ! grep -qE '(warning|error): ' "$log"; then
    echo "clang-tidy: no findings"
    exit 0
fi
grep -E '(warning|error): ' "$log" | sort -u | head -n 60
echo "clang-tidy found the above (.clang-tidy lists the checks); the whole output is in $log"
exit 1
