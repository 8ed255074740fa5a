#!/bin/sh
# Alt-U (every file the list lacks added, described by its FILE_ID.DIZ, the list written) on
# 300 ZIP archives of the kind a BBS receives (a 5-line FILE_ID.DIZ, a program, a text) against
# a shell loop of `unzip -p ARCHIVE FILE_ID.DIZ` over the same archives, medians of RUNS
# interleaved runs; then the peak memory at 300 and at 3,000 archives. Targets: at most 0.1
# times the loop's time; peak memory independent of the number of archives.
#   bench/descriptions_vs_unzip.sh [BUILD_DIR] [RUNS]
set -eu

BUILD=${1:-$(dirname "$0")/../build}
RUNS=${2:-7}
BENCH=$BUILD/bin/descriptions_bench
[ -x "$BENCH" ] || { echo "no descriptions_bench in $BUILD/bin (build it with -DZORBEL_BENCH=ON)" >&2; exit 2; }
command -v zip > /dev/null && command -v unzip > /dev/null || { echo "needs zip and unzip" >&2; exit 2; }

TREE=$(mktemp -d "${TMPDIR:-/tmp}/descriptions_bench.XXXXXX")
trap 'rm -rf "$TREE"' EXIT

# N archives in $TREE/$N, and the list of the first (it names one archive, so it is a list).
make_area() {
  n=$1
  mkdir -p "$TREE/$n/src"
  (
    cd "$TREE/$n/src"
    head -c 40000 /dev/urandom > PROGRAM.EXE
    printf 'Read the documentation.\r\n' > README.TXT
    i=1
    while [ "$i" -le "$n" ]; do
      printf 'TOOL%d v1.0 - a fine utility\r\nline two of the description\r\nline three\r\nline four\r\n(c) 1994 Someone\r\n' "$i" > FILE_ID.DIZ
      zip -q -X "../TOOL$i.ZIP" FILE_ID.DIZ PROGRAM.EXE README.TXT
      i=$((i + 1))
    done
  )
  rm -rf "$TREE/$n/src"
  printf 'TOOL1.ZIP    Listed\r\n' > "$TREE/$n/FILES.BBS.orig"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

make_area 300
: > "$TREE/zorbel.times"
: > "$TREE/loop.times"
r=0
while [ "$r" -lt "$RUNS" ]; do
  cp "$TREE/300/FILES.BBS.orig" "$TREE/300/FILES.BBS"
  rm -f "$TREE/300/FILES.BAK"
  "$BENCH" "$TREE/300" | awk '{ print $4 }' >> "$TREE/zorbel.times"
  start=$(date +%s%N)
  for f in "$TREE"/300/*.ZIP; do unzip -p "$f" FILE_ID.DIZ; done > /dev/null
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 ))" | awk '{ printf "%.1f\n", $1 / 1000 }' >> "$TREE/loop.times"
  r=$((r + 1))
done
z=$(median < "$TREE/zorbel.times")
l=$(median < "$TREE/loop.times")
echo "300 archives: Alt-U to the written list $z ms, unzip -p loop $l ms, ratio $(echo "$z $l" | awk '{ printf "%.3f", $1 / $2 }') (target 0.1)"

make_area 3000
for n in 300 3000; do
  cp "$TREE/$n/FILES.BBS.orig" "$TREE/$n/FILES.BBS"
  rm -f "$TREE/$n/FILES.BAK"
  "$BENCH" "$TREE/$n" | awk -v n="$n" '{ printf "%s archives: peak memory %s KiB, heap in use after %s KiB (%s entries)\n", n, $6, $8, $2 }'
done
