#!/bin/sh
# A file area of 100,000 files (names of 8 to 60 characters) whose FILES.BBS lists 10,000 of
# them, some in another case, some not there: the time to read the list into a sysop window,
# the median time of Alt-A of one file, and the heap per entry read and per entry added, on the
# headless kit (medians of RUNS runs of the bench program, interleaved when two builds are
# given: before and after a change).
#   bench/sysop_lists.sh [BUILD_DIR [OTHER_BUILD_DIR]] [RUNS]
set -eu

BUILDS=${1:-$(dirname "$0")/../build}
OTHER=${2:-}
RUNS=${3:-5}
[ -n "$OTHER" ] && BUILDS="$BUILDS $OTHER"
for b in $BUILDS; do
  [ -x "$b/bin/sysop_lists_bench" ] ||
    { echo "no sysop_lists_bench in $b/bin (build it with -DZORBEL_BENCH=ON)" >&2; exit 2; }
done
command -v python3 > /dev/null || { echo "python3 is needed to make the files" >&2; exit 2; }

TREE=$(mktemp -d "${TMPDIR:-/tmp}/sysop_lists.XXXXXX")
trap 'rm -rf "$TREE"' EXIT
python3 - "$TREE" <<'PY'
import os, random, sys
where = sys.argv[1]
rng = random.Random(24)
letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
names = []
for i in range(100000):
    number = "%d" % i
    length = rng.randint(8, 60)
    name = "".join(rng.choice(letters) for _ in range(max(length - len(number), 0)))
    name = name[:len(name) // 2] + number + name[len(name) // 2:]
    fd = os.open(os.path.join(where, name), os.O_CREAT | os.O_WRONLY, 0o644)
    os.ftruncate(fd, (i * 7919) % 5000)
    os.close(fd)
    names.append(name)
with open(os.path.join(where, "FILES.BBS"), "wb") as out:
    for n, name in enumerate(rng.sample(names, 9500)):
        shown = name.upper() if n % 3 == 0 else name
        out.write(("%-12s %s\r\n" % (shown, "A file of the area, number %d" % n)).encode())
    for n in range(500):
        out.write(("GONE%d.ZIP    Not in the directory\r\n" % n).encode())
PY
cp "$TREE/FILES.BBS" "$TREE/FILES.ORIG"

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

i=0
while [ "$i" -lt "$RUNS" ]; do
  n=0
  for b in $BUILDS; do
    cp "$TREE/FILES.ORIG" "$TREE/FILES.BBS"
    "$b/bin/sysop_lists_bench" "$TREE" 15 > "$TREE/out.$n.$i"
    n=$((n + 1))
  done
  i=$((i + 1))
done
echo "100,000 files, FILES.BBS of 10,000 lines; medians of $RUNS runs (Alt-A: of 15 in each)"
n=0
for b in $BUILDS; do
  read_ms=$(cat "$TREE"/out.$n.* | awk '/^read/ { print $3 }' | median)
  add_ms=$(cat "$TREE"/out.$n.* | awk '/^alt_a/ { print $2 }' | median)
  read_heap=$(cat "$TREE"/out.$n.* | awk '/^read/ { print $7 }' | median)
  add_heap=$(cat "$TREE"/out.$n.* | awk '/^alt_a/ { print $6 }' | median)
  printf '%s\n  list read %s ms, Alt-A of one file %s ms; heap per entry read %s B, per entry added %s B\n' \
    "$b" "$read_ms" "$add_ms" "$read_heap" "$add_heap"
  n=$((n + 1))
done
