#!/usr/bin/env bash
# Installs what is missing, builds Quillmark and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
scripts/start-cups.sh
cd build
QUILLMARK_CUPS_QUEUE=Quillmark-PDF ctest --output-on-failure -j2 "$@"
