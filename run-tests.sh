#!/bin/sh
# Builds everything and runs every test.
#   ./run-tests.sh              build/ (the usual build)
#   ./run-tests.sh --sanitize   build-asan/ (AddressSanitizer and UndefinedBehaviorSanitizer)
# Other arguments go to ctest (for example -R Terminal).
set -eu
cd "$(dirname "$0")"
. tools/setup.sh

build_dir=${BUILD_DIR:-build}
sanitize=OFF
if [ "${1:-}" = "--sanitize" ]; then
    shift
    build_dir=${BUILD_DIR:-build-asan}
    sanitize=ON
    # Say where undefined behaviour happened, not only that it did.
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
fi

ensure_packages
configure_and_build "$build_dir" -DZORBEL_SANITIZE=$sanitize -DZORBEL_TESTS=ON -DZORBEL_BENCH=ON \
    -DZORBEL_WERROR=ON

log="$build_dir/ctest.log"
{
    status=0
    ctest --test-dir "$build_dir" --output-on-failure -j "$(job_count)" "$@" </dev/null 2>&1 ||
        status=$?
    echo "$status" >"$log.status"
} | tee "$log"
status=$(cat "$log.status")
# clang-tidy on what this branch changed against main, so that .ci/run's pass over every source
# finds nothing new; a run of some tests only (arguments given) leaves it out.
if [ "$sanitize" = OFF ] && [ $# -eq 0 ] && [ "$(git branch --show-current 2>/dev/null)" != main ]; then
    tools/tidy.sh --changed "$build_dir" || status=1
fi
echo
grep -E 'tests passed|No tests were found' "$log" | tail -n 1 || echo "ctest ended with status $status"
exit "$status"
