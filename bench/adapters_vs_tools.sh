#!/bin/sh
# The archiver programs' own cost: PKUNZIP against unzip and LHARC against lhasa, each
# extracting all members of a 250-member archive into an empty directory, and the one small
# member of an archive that also holds a 64 MiB one. Both programs unpack these members
# themselves (a confined child, no tool run); the tools are what a user would run instead.
# The runs interleave (program, tool, program, tool ...) RUNS times (default 15); the table
# shows each median wall time and the program's share of its tool's time (target: 1.3 or less).
#   bench/adapters_vs_tools.sh [BUILD_DIR] [RUNS]
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source_dir/build-bench}
runs=${2:-15}

cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZORBEL_TESTS=OFF \
    -DZORBEL_BENCH=OFF >/dev/null
cmake --build "$build" -j4 --target archivers >/dev/null
build=$(cd "$build" && pwd)
programs="$build/bin/archivers"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir files
i=0
while [ $i -lt 250 ]; do
    printf 'member %d of the benchmark archive\n' $i >"files/M$i.TXT"
    i=$((i + 1))
done
(cd files && zip -q ../A.ZIP ./*.TXT && jlha a ../A.LZH ./*.TXT >/dev/null 2>&1)
# One small member beside a large one: what the program reads of an archive it needs only the
# headers of.
mkdir large
head -c 67108864 /dev/urandom >large/LARGE.BIN
echo 'the small member' >large/SMALL.TXT
(cd large && zip -q -0 ../L.ZIP LARGE.BIN SMALL.TXT && jlha a ../L.LZH LARGE.BIN SMALL.TXT \
    >/dev/null 2>&1)

now() { date +%s%N; }
# One run of a command in a fresh directory: its wall time in microseconds.
timed() {
    rm -rf out && mkdir out
    start=$(now)
    (cd out && "$@" >/dev/null 2>&1) || true
    end=$(now)
    echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for pair in zip lzh largezip largelzh; do
    : >"$pair.program"
    : >"$pair.tool"
done
i=0
while [ $i -lt "$runs" ]; do
    timed "$programs/PKUNZIP" -x ../A.ZIP >>zip.program
    timed unzip -q -o ../A.ZIP >>zip.tool
    timed "$programs/LHARC" x ../A.LZH >>lzh.program
    timed lhasa xf ../A.LZH >>lzh.tool
    timed "$programs/PKUNZIP" -x ../L.ZIP SMALL.TXT >>largezip.program
    timed unzip -q -o ../L.ZIP SMALL.TXT >>largezip.tool
    timed "$programs/LHARC" x ../L.LZH SMALL.TXT >>largelzh.program
    timed lhasa xf ../L.LZH small.txt >>largelzh.tool
    i=$((i + 1))
done

row() {
    program=$(median <"$1.program")
    tool=$(median <"$1.tool")
    printf '%-26s %12s %12s %7s\n' "$2" "$program" "$tool" \
        "$(awk -v a="$program" -v b="$tool" 'BEGIN { printf "%.2f", a / b }')"
}
printf '%-26s %12s %12s %7s\n' "250 members" "program us" "tool us" "share"
row zip "PKUNZIP vs unzip"
row lzh "LHARC vs lhasa"
printf '%-26s %12s %12s %7s\n' "1 small of a 64 MiB one" "program us" "tool us" "share"
row largezip "PKUNZIP vs unzip"
row largelzh "LHARC vs lhasa"
