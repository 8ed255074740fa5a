#!/bin/sh
# arclist as a whole process against lhasa l on an LZH of 250 small members (made by jlha),
# interleaved: each round runs one, then the other, RUNS rounds (default 300) after a warm-up.
# Prints both medians and arclist's share of lhasa's (target: 0.8 or less).
#   bench/arclist_vs_lhasa.sh [BUILD_DIR] [RUNS]
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source_dir/build-bench}
runs=${2:-300}

cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZORBEL_TESTS=OFF \
    -DZORBEL_BENCH=OFF >/dev/null
cmake --build "$build" -j4 --target arclist >/dev/null
arclist="$build/tools/arclist"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(
    cd "$work"
    i=0
    while [ $i -lt 250 ]; do
        printf 'member %d\n' $i >"$(printf 'M%03d.TXT' $i)"
        i=$((i + 1))
    done
    jlha a T.LZH M*.TXT >/dev/null 2>&1
)

python3 - "$runs" "$arclist" "$work/T.LZH" <<'PY'
import statistics, subprocess, sys, time

runs, arclist, archive = int(sys.argv[1]), sys.argv[2], sys.argv[3]

def once(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start

ours, theirs = [], []
once([arclist, archive])
once(["lhasa", "l", archive])
for _ in range(runs):
    ours.append(once([arclist, archive]))
    theirs.append(once(["lhasa", "l", archive]))
a, l = statistics.median(ours) * 1e3, statistics.median(theirs) * 1e3
print("arclist %.2f ms, lhasa l %.2f ms (medians of %d interleaved runs): %.2f of lhasa's time"
      % (a, l, runs, a / l))
PY
