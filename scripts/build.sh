#!/usr/bin/env bash
# Configures and builds Quillmark into build/ (Ninja, RelWithDebInfo). With --sanitize,
# into build-sanitize/ with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
options=()
if [ "${1:-}" = "--sanitize" ]; then
    build=build-sanitize
    options=(-DQUILLMARK_SANITIZE=ON -DQUILLMARK_BUILD_BENCH=OFF)
fi
if [ ! -f $build/CMakeCache.txt ]; then
    cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
fi
cmake --build $build -j2
