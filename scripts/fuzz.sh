#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, and runs each on its seed corpus.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target (30 by default); every target when none is named. Inputs found on
# the way are kept in build-fuzz/corpus/TARGET and read again by the next run; a crash is
# written to build-fuzz/crashes/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true

if [ ! -f build-fuzz/CMakeCache.txt ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUILLMARK_FUZZ=ON -DQUILLMARK_BUILD_TESTS=OFF -DQUILLMARK_BUILD_BENCH=OFF
fi
cmake --build build-fuzz -j2 --target fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    # FreeXL 1.0.6 reads past a buffer on some damaged XLS files: that target runs only
    # when named (README, Fuzzing).
    mapfile -t targets < <(ls fuzz/corpus | grep -v -x fuzz_xls_workbook)
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0
mkdir -p build-fuzz/crashes build-fuzz/logs

# Runs one target; its output goes to build-fuzz/logs/TARGET.log, shown when it ends.
run_target() {
    local t=$1 log=build-fuzz/logs/$1.log status=0
    mkdir -p "build-fuzz/corpus/$t"
    local dict=() options=()
    if [ -f "fuzz/$t.dict" ]; then
        dict=(-dict="fuzz/$t.dict")
    fi
    # A target's own options (fuzz/TARGET.options, one a line) come last and win.
    if [ -f "fuzz/$t.options" ]; then
        mapfile -t options < "fuzz/$t.options"
    fi
    # New inputs go to build-fuzz/corpus; the repository's seeds are only read.
    "build-fuzz/bin/$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$t-" "${dict[@]}" \
        "${options[@]}" "build-fuzz/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1 || status=$?
    echo "== $t: $seconds s"
    grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)' "$log"
    return $status
}
export -f run_target
export seconds

# One target per core: the machine's time goes twice as far.
jobs=$(nproc)
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target "$1"' _ {}
echo "Fuzzing done: ${#targets[@]} targets, $seconds s each, no crash"
