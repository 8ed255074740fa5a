# Shared by run-demo.sh, run-tests.sh and .ci/run (sourced, POSIX sh): installs what is missing
# from Debian's packages and configures and builds a tree.

# What the programs need to build and run (the demo), and what the tests and benchmarks add.
ZORBEL_PROGRAM_PACKAGES="cmake make g++ pkg-config libncurses-dev zip unzip arc lhasa jlha-utils unar
nomarch less bubblewrap arj unrar-free zlib1g-dev liblhasa-dev"
ZORBEL_TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev fish bindfs p7zip-full
clang-tidy"
ZORBEL_PACKAGES="$ZORBEL_PROGRAM_PACKAGES $ZORBEL_TEST_PACKAGES"

# ensure_packages [package list]: the whole list when none is given.
ensure_packages() {
    wanted=${1:-$ZORBEL_PACKAGES}
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "Not a Debian system: make sure these (or your system's versions) are installed:"
        echo "  $wanted" | tr '\n' ' '
        echo
        return 0
    fi
    missing=""
    for package in $wanted; do
        if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q ' installed$'; then
            missing="$missing $package"
        fi
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages:$missing"
        echo "Install them as root, then run this again:"
        echo "  apt-get update && apt-get install -y$missing"
        exit 1
    fi
    echo "Installing:$missing"
    apt-get update </dev/null
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing </dev/null
}

# ZORBEL_JOBS caps the parallel jobs on a shared machine.
job_count() {
    if [ -n "${ZORBEL_JOBS:-}" ]; then
        echo "$ZORBEL_JOBS"
    else
        nproc 2>/dev/null || echo 2
    fi
}

# configure <build-dir> [cmake options...]
configure() {
    build_dir=$1
    shift
    if [ -f "$build_dir/CMakeCache.txt" ]; then
        cmake -S . -B "$build_dir" "$@"
    elif command -v ninja >/dev/null 2>&1; then
        cmake -S . -B "$build_dir" -G Ninja "$@"
    else
        cmake -S . -B "$build_dir" "$@"
    fi
}

# configure_and_build <build-dir> [cmake options...]: everything.
configure_and_build() {
    configure "$@"
    cmake --build "$1" -j "$(job_count)"
}
