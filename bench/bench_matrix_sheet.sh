#!/usr/bin/env bash
# QR Code labels to PDF with quillmark-cli, next to the same runs in EAN-13 and Code 128:
# 9999 identical labels with a title and a comment (print --count, its largest count), and
# data sheets of 10,000 distinct rows made by series (print --sheet; QR Codes of URLs,
# https://example.com/00001 onwards). Prints seconds, peak memory, pages and the PDF's size.
#
#   bench/bench_matrix_sheet.sh [build-dir] [rows]     (defaults: build, 10000)
#
# Prints its figures only; never part of the test run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rows=${2:-10000}
cli="$build/bin/quillmark-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ! -x "$cli" ]; then
    echo "no $cli: build first" >&2
    exit 1
fi

# Default settings (A4, medium labels) in a settings folder of our own.
export XDG_CONFIG_HOME="$work/config"

# Seconds, peak memory, pages and size of the PDF of one command writing $pdf. A command
# that fails says so beside its figures.
measure() {
    local status=0 seconds kb bytes labels
    labels=$1
    shift
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>&1 || status=$?
    read -r seconds kb < <(tail -n 1 "$work/time")
    if [ "$status" -ne 0 ]; then
        printf '%-46s FAILED (status %d): %s\n' "$label" "$status" "$(head -c 200 "$work/out")"
        return
    fi
    bytes=$(stat -c %s "$pdf")
    printf '%-46s %6.2f s %6.1f MB %5d pages %10d bytes (%d a label)\n' "$label" "$seconds" \
        "$(echo "$kb / 1024" | bc -l)" "$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')" \
        "$bytes" "$((bytes / labels))"
}

echo "9999 identical labels with a title and a comment (print --count)"
for type in qr ean13 code128; do
    case $type in
        qr) code=https://example.com/00001 ;;
        ean13) code=590123412345 ;;
        code128) code=QM-00001 ;;
    esac
    label="  print --type $type --count 9999"
    pdf="$work/count-$type.pdf"
    measure 9999 "$cli" print --type "$type" --title "Article 1" --comment "Shelf 1, aisle 1" \
        --count 9999 --pdf "$pdf" "$code"
done

last=$(printf '%05d' "$rows")
echo "$rows distinct rows of a data sheet made by series (print --sheet)"
for type in qr ean13 code128; do
    case $type in
        qr) prefix=https://example.com/ ;;
        ean13) prefix=5901234 ;;
        code128) prefix=QM- ;;
    esac
    "$cli" series --type "$type" --from 00001 --to "$last" --prefix "$prefix" \
        -o "$work/$type.tab" >/dev/null
    label="  print --sheet, $rows rows of $type"
    pdf="$work/sheet-$type.pdf"
    measure "$rows" "$cli" print --sheet "$work/$type.tab" --pdf "$pdf"
done
