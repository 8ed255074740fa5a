#!/bin/sh
# Scan of 5,000 directories up to four deep: tovlin against `find DIR -type d`, best of five
# runs each, in one go. Target: tovlin at most twice find's time.
#   bench/tovlin_scan.sh [path/to/tovlin]
set -eu

TOVLIN=${1:-$(dirname "$0")/../build/bin/tovlin}
[ -x "$TOVLIN" ] || { echo "no tovlin at $TOVLIN (pass its path)" >&2; exit 2; }
TREE=$(mktemp -d "${TMPDIR:-/tmp}/tovlin_bench.XXXXXX")
trap 'rm -rf "$TREE"' EXIT

# 8 + 64 + 512 + 4416 = 5000 directories, one FILES.BBS in each.
n=0
for a in 0 1 2 3 4 5 6 7; do
  for b in 0 1 2 3 4 5 6 7; do
    for c in 0 1 2 3 4 5 6 7; do
      leaves="0 1 2 3 4 5 6 7"
      [ "$n" -lt 320 ] && leaves="$leaves 8"
      n=$((n + 1))
      for d in $leaves; do
        mkdir -p "$TREE/AREA$a/SUB$b/DIR$c/LEAF$d"
      done
    done
  done
done
find "$TREE" -type d -exec touch {}/FILES.BBS \;
dirs=$(find "$TREE" -mindepth 1 -type d | wc -l)

now() { date +%s%N; }
best() {  # best wall time in ms of five runs of "$@"
  best_ms=
  for _ in 1 2 3 4 5; do
    t0=$(now); "$@"; t1=$(now)
    ms=$(( (t1 - t0) / 1000000 ))
    if [ -z "$best_ms" ] || [ "$ms" -lt "$best_ms" ]; then best_ms=$ms; fi
  done
  echo "$best_ms"
}
run_find() { find "$TREE" -type d > /dev/null; }
# Q at the first entry, then A: the scan and nothing written.
run_tovlin() { printf 'QA' | DOS_DRIVES="C=$TREE" "$TOVLIN" C: > "$TREE/SCAN.OUT"; }

run_tovlin
grep -q "$dirs Entries" "$TREE/SCAN.OUT" || { echo "tovlin did not list $dirs directories" >&2; exit 1; }
find_ms=$(best run_find)
tovlin_ms=$(best run_tovlin)
rm -f "$TREE/SCAN.OUT"
per_directory() {  # system calls counted in strace's summary file $1, per directory
  awk -v d="$dirs" '$NF == "total" { printf "%.1f", $4 / d }' "$1"
}
echo "directories: $dirs"
echo "find -type d: ${find_ms} ms"
echo "tovlin scan:  ${tovlin_ms} ms"
if command -v strace > /dev/null; then
  strace -f -c -o "$TREE/FIND.CALLS" find "$TREE" -type d > /dev/null
  printf 'QA' | DOS_DRIVES="C=$TREE" strace -f -c -o "$TREE/TOVLIN.CALLS" "$TOVLIN" C: > /dev/null
  echo "system calls per directory: find $(per_directory "$TREE/FIND.CALLS")," \
       "tovlin $(per_directory "$TREE/TOVLIN.CALLS")"
fi
awk -v t="$tovlin_ms" -v f="$find_ms" 'BEGIN {
  if (f < 1) f = 1; r = t / f
  printf "ratio: %.2f (target at most 2.00) %s\n", r, (r <= 2 ? "ok" : "OVER TARGET") }'
