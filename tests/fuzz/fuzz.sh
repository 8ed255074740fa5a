#!/bin/sh
# Builds the fuzz targets with clang and runs each for SECONDS (default 25): the archive
# readers seeded with the hand-made fixtures and, when present, the shared real-world archives;
# the key decoder with a few terminal sequences; the FILES.BBS text with the shared lists.
#   tests/fuzz/fuzz.sh [SECONDS] [BUILD_DIR] [TARGET...]
# Exits non-zero when a target finds a crash, a hang or a leak; the input is kept in
# BUILD_DIR/fuzz/artifacts.
set -eu
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
seconds=25
build=$source_dir/build-fuzz
if [ $# -gt 0 ]; then seconds=$1; shift; fi
if [ $# -gt 0 ]; then build=$1; shift; fi
build=$(mkdir -p "$build" && cd "$build" && pwd)
targets=${*:-detect arc zoo zip lzh dwc arj rar key_decoder files_bbs}

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz.sh: clang++ is not installed (Debian: clang, libclang-rt-14-dev); fuzzing skipped"
    exit 0
fi

cmake -S "$source_dir" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DZORBEL_FUZZ=ON \
    -DZORBEL_TESTS=ON -DZORBEL_SANITIZE=ON -DZORBEL_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fuzzers=""
for t in $targets; do fuzzers="$fuzzers ${t}_fuzz"; done
cmake --build "$build" -j4 --target make_archive_fixtures $fuzzers >/dev/null

seeds="$build/fuzz/seeds"
mkdir -p "$seeds" "$build/fuzz/artifacts"
"$build/tests/make_archive_fixtures" "$seeds"
shared="$source_dir/../shared/fixtures"
if [ -d "$shared" ]; then
    find "$shared" -type f -size -300k -exec cp {} "$seeds/" \;
fi

# The first byte of a key decoder input picks the meta bit; the rest is what the terminal sent.
key_seeds="$build/fuzz/key_seeds"
mkdir -p "$key_seeds"
printf '\000\033[A\033[1;5C\033OP\033[15~' >"$key_seeds/keys"
printf '\000\033[<0;10;5M\033[<64;1;1m\033[M !!' >"$key_seeds/mouse"
printf '\001\341x\033x\033\033[[A\303\251\342\224\200' >"$key_seeds/alt-utf8"
bbs_seeds="$build/fuzz/bbs_seeds"
mkdir -p "$bbs_seeds"
printf 'HEADER\r\nA.ZIP first\r\n | more\r\n\tcont\r\n-- x\r\nB.ARC\032junk' >"$bbs_seeds/list"
if [ -d "$source_dir/../shared/fixtures/files_bbs" ]; then
    find "$source_dir/../shared/fixtures/files_bbs" -type f -size -300k -exec cp {} "$bbs_seeds/" \;
fi

status=0
for t in $targets; do
    corpus="$build/fuzz/corpus/$t"
    mkdir -p "$corpus"
    case $t in
        key_decoder) target_seeds=$key_seeds ;;
        files_bbs) target_seeds=$bbs_seeds ;;
        *) target_seeds=$seeds ;;
    esac
    echo "fuzzing $t for ${seconds}s"
    if ! "$build/fuzz/${t}_fuzz" "$corpus" "$target_seeds" -max_total_time="$seconds" -timeout=5 \
        -rss_limit_mb=1024 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz/artifacts/$t-" >"$build/fuzz/$t.log" 2>&1; then
        echo "fuzz target $t failed; see $build/fuzz/$t.log"
        status=1
    fi
    grep -E '^stat::number_of_executed_units' "$build/fuzz/$t.log" || true
done
exit $status
