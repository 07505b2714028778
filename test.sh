#!/usr/bin/env bash
# Installs what is missing, builds Quillmark and runs its test suite through ctest.
#
#   ./test.sh [CTEST ARGS...]             the suite (a few minutes once built)
#   ./test.sh --all [CTEST ARGS...]       the suite, then the Debian package made and checked
#                                         (scripts/check-package.sh; only when no CTEST ARGS
#                                         are given) and 30 s of fuzzing per target (clang,
#                                         libFuzzer, ASan and UBSan): what CI runs
#   ./test.sh --sanitize [CTEST ARGS...]  the suite built with ASan and UBSan (build-sanitize/)
#
# QUILLMARK_FUZZ_SECONDS sets the fuzzing time per target of --all; 0 leaves fuzzing out.
set -euo pipefail
cd "$(dirname "$0")"
build=build
all=no
case "${1:-}" in
--all)
    shift
    all=yes
    ;;
--sanitize)
    shift
    build=build-sanitize
    # Any memory error or undefined behaviour fails the test it happens in. Font caches
    # that system libraries keep for the process's life are not counted as leaks.
    export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0
    ;;
esac
scripts/install-deps.sh
if [ $build = build-sanitize ]; then
    scripts/build.sh --sanitize
else
    scripts/build.sh
fi
scripts/start-cups.sh
(cd $build && QUILLMARK_CUPS_QUEUE=Quillmark-PDF QUILLMARK_CUPS_MARGINS_QUEUE=Quillmark-PDF-Margins \
    ctest --output-on-failure -j2 "$@")

if [ $all = no ]; then
    echo "The suite passed. ./test.sh --all also makes and checks the Debian package and fuzzes (what CI runs)."
    exit 0
fi

# The whole run also makes the Debian package and checks it as installed.
if [ $# -eq 0 ]; then
    scripts/check-package.sh $build
fi

seconds=${QUILLMARK_FUZZ_SECONDS:-30}
if [ "$seconds" != 0 ]; then
    scripts/fuzz.sh "$seconds"
fi
