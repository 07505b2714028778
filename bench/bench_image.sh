#!/bin/sh
# quillmark-cli image at 800 dpi and 96 dpi: milliseconds per call, process start included,
# next to one zint call writing a PNG of the same EAN-13 code when the zint command is
# installed; then 1,000 EAN-13 images and 1,000 QR Code images (distinct URLs) in one batch
# each (image --codes) next to zint --batch making the same symbols at the same size.
# Prints its figures; never a test.
#
#   bench/bench_image.sh [BUILD_DIR] [RUNS]     (defaults: build, 20)

set -eu

build=${1:-build}
runs=${2:-20}
cli=$build/bin/quillmark-cli
code=400638133393

if [ ! -x "$cli" ]; then
    echo "no $cli: build first" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Factory settings, whatever the user's own are.
export XDG_CONFIG_HOME="$work"

now_ns() { date +%s%N; }

# Milliseconds per run of the command given, over $runs runs after one warm-up run.
per_call() {
    "$@" >/dev/null
    start=$(now_ns)
    i=0
    while [ "$i" -lt "$runs" ]; do
        "$@" >/dev/null
        i=$((i + 1))
    done
    end=$(now_ns)
    echo "$start $end $runs" | awk '{ printf "%.1f", ($2 - $1) / 1e6 / $3 }'
}

echo "EAN-13 $code, $runs runs each, milliseconds per call"
for format in png jpg bmp gif tiff; do
    ms=$(per_call "$cli" image --type ean13 --dpi 800 --format "$format" -o "$work/q.$format" "$code")
    bytes=$(wc -c <"$work/q.$format")
    printf '  quillmark-cli image --dpi 800 --format %-4s  %6s ms  (3500 x 1083, %s bytes)\n' \
        "$format" "$ms" "$bytes"
done
ms=$(per_call "$cli" image --type ean13 --dpi 96 -o "$work/q96.png" "$code")
printf '  quillmark-cli image --dpi 96 (png)          %6s ms  (420 x 130)\n' "$ms"

if command -v zint >/dev/null 2>&1; then
    ms=$(per_call zint -b 13 -d "$code" -o "$work/z.png")
    bytes=$(wc -c <"$work/z.png")
    printf '  zint -b 13 -d %s -o x.png         %6s ms  (%s bytes)\n' "$code" "$ms" "$bytes"
else
    echo "  zint: not installed (Debian package zint)"
fi

# A batch of 1,000 EAN-13 codes at 96 dpi: seconds of wall and processor time for the whole
# run, ours and zint's.
awk 'BEGIN { srand(7); for (i = 0; i < 1000; i++) { s = ""; for (j = 0; j < 12; j++) s = s int(rand() * 10); print s } }' \
    >"$work/codes.txt"
batch_times() {
    # wall and user + system seconds of the command given
    /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" >/dev/null 2>&1
    awk '{ printf "%.2f s wall, %.2f s cpu", $1, $2 + $3 }' "$work/time"
}
mkdir -p "$work/qb" "$work/zb"
echo "1000 EAN-13 codes at 96 dpi, each tool in one process"
printf '  quillmark-cli image --codes (png)           %s\n' \
    "$(batch_times "$cli" image --codes "$work/codes.txt" --type ean13 -o "$work/qb")"
if command -v zint >/dev/null 2>&1; then
    printf '  zint -b 13 --batch (png)                    %s\n' \
        "$(cd "$work/zb" && batch_times zint -b 13 --batch --mirror --filetype=png -i "$work/codes.txt")"
fi

# A batch of 1,000 QR Codes of distinct URLs at 96 dpi: 3 pixels a module, quiet zone of 4
# modules. zint makes the same symbols (error correction M, the quiet zone, --scale=1.5 is
# 3 pixels a module in a PNG), so both write 111 x 111 images.
awk 'BEGIN { for (i = 1; i <= 1000; i++) printf "https://example.com/item/%05d\n", i }' >"$work/urls.txt"
mkdir -p "$work/qq" "$work/zq"
echo "1000 QR Codes of URLs at 96 dpi, each tool in one process"
printf '  quillmark-cli image --codes --type qr (png) %s\n' \
    "$(batch_times "$cli" image --codes "$work/urls.txt" --type qr -o "$work/qq")"
if command -v zint >/dev/null 2>&1; then
    printf '  zint -b 58 --batch (png)                    %s\n' \
        "$(cd "$work/zq" && batch_times zint -b 58 --secure=2 --quietzones --scale=1.5 --batch \
            --mirror --filetype=png -i "$work/urls.txt")"
fi
