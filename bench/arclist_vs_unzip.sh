#!/bin/sh
# arclist against unzip -l, side by side: a ZIP of 10,000 small members and a 200 MB ZIP of
# 100 members. Each command runs RUNS times (default 200) after one warm-up run; the table
# shows the best wall time of a run and arclist's share of unzip's time (target: 0.5 or less).
#   bench/arclist_vs_unzip.sh [BUILD_DIR] [RUNS]
# arclist holds at most 250 members per listing and stops reading there, so on the first
# archive it reads 250 headers where unzip lists all 10,000.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source_dir/build-bench}
runs=${2:-200}

cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZORBEL_TESTS=OFF \
    -DZORBEL_BENCH=OFF >/dev/null
cmake --build "$build" -j4 --target arclist >/dev/null
arclist="$build/tools/arclist"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(
    cd "$work"
    mkdir many big
    i=0
    while [ $i -lt 10000 ]; do
        printf 'member %d\n' $i >"many/m$i.txt"
        i=$((i + 1))
    done
    zip -q -r many.zip many
    i=0
    while [ $i -lt 100 ]; do
        head -c 2097152 /dev/urandom >"big/b$i.bin"
        i=$((i + 1))
    done
    zip -q -r big.zip big
    rm -rf many big
)

# Best wall time of RUNS runs and mean CPU time per run, in microseconds. The best run is the
# least disturbed one on a shared machine; starting a program costs the same for both, so an
# empty program's figures are shown too.
python3 - "$runs" "$arclist" "$work" <<'PY'
import resource, subprocess, sys, time

runs, arclist, work = int(sys.argv[1]), sys.argv[2], sys.argv[3]

def timed(command):
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        took = time.perf_counter() - start
        best = took if best is None else min(best, took)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) / runs
    return best * 1e6, cpu * 1e6

empty = timed(["/bin/true"])
print("%-10s %16s %16s %8s %18s" % ("archive", "unzip -l (us)", "arclist (us)", "ratio",
                                    "ratio less start"))
for name in ("many.zip", "big.zip"):
    path = work + "/" + name
    u = timed(["unzip", "-l", path])
    a = timed([arclist, path])
    print("%-10s %9.0f (cpu %4.0f) %7.0f (cpu %4.0f) %8.2f %18.2f" % (
        name, u[0], u[1], a[0], a[1], a[0] / u[0], (a[0] - empty[0]) / (u[0] - empty[0])))
print("empty program (/bin/true): %.0f us" % empty[0])
PY
