# Shared by run-demo.sh, run-tests.sh and .ci/run (sourced, POSIX sh): installs what is missing
# from Debian's packages and configures and builds a tree.

# Everything the build, the tests and the demo use from Debian.
ZORBEL_PACKAGES="cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
libncurses-dev libvterm-dev zip unzip arc lhasa jlha-utils unar nomarch less"

ensure_packages() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "Not a Debian system: make sure these (or your system's versions) are installed:"
        echo "  $ZORBEL_PACKAGES" | tr '\n' ' '
        echo
        return 0
    fi
    missing=""
    for package in $ZORBEL_PACKAGES; do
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

job_count() {
    nproc 2>/dev/null || echo 2
}

# configure_and_build <build-dir> [cmake options...]
configure_and_build() {
    build_dir=$1
    shift
    if [ -f "$build_dir/CMakeCache.txt" ]; then
        cmake -S . -B "$build_dir" "$@"
    elif command -v ninja >/dev/null 2>&1; then
        cmake -S . -B "$build_dir" -G Ninja "$@"
    else
        cmake -S . -B "$build_dir" "$@"
    fi
    cmake --build "$build_dir" -j "$(job_count)"
}
