#!/usr/bin/env bash
# Installs what is missing, builds Quillmark and runs every test through ctest, makes the
# Debian package and checks it (scripts/check-package.sh), then builds the fuzz targets
# (clang, libFuzzer, ASan and UBSan) and runs each for a while.
#
#   ./test.sh [CTEST ARGS...]             the suite, the package check (only when no CTEST
#                                         ARGS are given), then 30 s of fuzzing per target
#   ./test.sh --sanitize [CTEST ARGS...]  the suite built with ASan and UBSan (build-sanitize/)
#
# QUILLMARK_FUZZ_SECONDS sets the fuzzing time per target; 0 leaves fuzzing out.
set -euo pipefail
cd "$(dirname "$0")"
build=build
if [ "${1:-}" = "--sanitize" ]; then
    shift
    build=build-sanitize
    # Any memory error or undefined behaviour fails the test it happens in. Font caches
    # that system libraries keep for the process's life are not counted as leaks.
    export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0
fi
scripts/install-deps.sh
if [ $build = build-sanitize ]; then
    scripts/build.sh --sanitize
else
    scripts/build.sh
fi
scripts/start-cups.sh
(cd $build && QUILLMARK_CUPS_QUEUE=Quillmark-PDF QUILLMARK_CUPS_MARGINS_QUEUE=Quillmark-PDF-Margins \
    ctest --output-on-failure -j2 "$@")

# The whole run also makes the Debian package and checks it as installed (the sanitized
# build is not packaged).
if [ $build = build ] && [ $# -eq 0 ]; then
    scripts/check-package.sh $build
fi

seconds=${QUILLMARK_FUZZ_SECONDS:-30}
if [ $build = build ] && [ "$seconds" != 0 ]; then
    scripts/fuzz.sh "$seconds"
fi
