#!/usr/bin/env bash
# Time and peak memory of printing thousands of EAN-13 labels to PDF, next to two peers
# when they are installed (Debian packages glabels, barcode and ghostscript):
#   - gLabels' batch tool merging the same number of codes onto an A4 3x8 sheet;
#   - GNU barcode (-t 3x8) followed by ps2pdf, bars and digits only.
#
#   bench/bench_print.sh [build-dir] [labels]     (defaults: build, 9999)
#
# Quillmark's lines are the median of RUNS runs (5 unless set) after one run not counted,
# with the smallest and largest processor time beside it. Set SKIP_GLABELS=1 to leave out
# gLabels, which takes minutes. Prints its figures only; never part of the test run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
labels=${2:-9999}
cli="$build/bin/quillmark-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seconds, peak resident memory (MB) and processor seconds of one command.
measure() {
    /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$@" >/dev/null 2>&1 || true
    read -r seconds kb user sys <"$work/time"
    printf '%-44s %8.2f s %8.1f MB %8.2f s cpu\n' "$label" "$seconds" \
        "$(echo "$kb / 1024" | bc -l)" "$(echo "$user + $sys" | bc -l)"
}

# The same command RUNS times: the median run's seconds, memory and processor time, and
# the smallest and largest processor time.
measure_runs() {
    "$@" >/dev/null 2>&1 || true
    : >"$work/runs"
    for _ in $(seq "${RUNS:-5}"); do
        /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$@" >/dev/null 2>&1 || true
        read -r seconds kb user sys <"$work/time"
        echo "$(echo "$user + $sys" | bc -l) $seconds $kb" >>"$work/runs"
    done
    sort -n "$work/runs" >"$work/sorted"
    read -r cpu seconds kb < <(sed -n "$(((${RUNS:-5} + 1) / 2))p" "$work/sorted")
    printf '%-44s %8.2f s %8.1f MB %8.3f s cpu (%.3f to %.3f)\n' "$label" "$seconds" \
        "$(echo "$kb / 1024" | bc -l)" "$cpu" "$(head -1 "$work/sorted" | cut -d' ' -f1)" \
        "$(tail -1 "$work/sorted" | cut -d' ' -f1)"
}

# Default settings (A4, medium labels, 16 per page) in a settings folder of our own.
export XDG_CONFIG_HOME="$work/config"
for n in 999 "$labels"; do
    label="quillmark-cli print, $n labels"
    measure_runs "$cli" print --type ean13 --title "Organic apples 1 kg" \
        --comment "Best before 12/2027" --count "$n" --pdf "$work/quillmark-$n.pdf" 590123412345
done
echo "  pages: $(pdfinfo "$work/quillmark-$labels.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')," \
    "$(($(wc -c <"$work/quillmark-$labels.pdf") / labels)) bytes a label"

python3 - "$labels" >"$work/codes.txt" <<'PY'
import random, sys
random.seed(1)
for _ in range(int(sys.argv[1])):
    print("".join(str(random.randint(0, 9)) for _ in range(12)))
PY

if command -v barcode >/dev/null && command -v ps2pdf >/dev/null; then
    label="GNU barcode + ps2pdf, $labels codes"
    measure sh -c "barcode -t 3x8 -e ean13 -p a4 -i '$work/codes.txt' -o '$work/b.ps' && ps2pdf '$work/b.ps' '$work/b.pdf'"
else
    echo "GNU barcode + ps2pdf: not installed (apt-get install barcode ghostscript)"
fi

if [ "${SKIP_GLABELS:-0}" != 1 ] && command -v glabels-3-batch >/dev/null; then
    cat >"$work/sheet.glabels" <<XML
<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Ascom" part="ABP-416" size="A4" description="Rectangular labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="66.5mm" height="34mm" round="0mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="3.2mm"/>
      <Layout nx="3" ny="8" x0="5.5mm" y0="12.5mm" dx="66.5mm" dy="34mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-barcode a0="1" a1="0" a2="0" a3="1" a4="0" a5="0" x="5mm" y="5mm" w="55mm" h="24mm"
        backend="gnu-barcode" style="EAN-13" text="True" checksum="True" field="1"
        color="0x000000ff"/>
  </Objects>
  <Merge type="Text/Comma" src="$work/codes.txt"/>
</Glabels-document>
XML
    label="glabels-3-batch, $labels merged codes"
    runner=()
    [ -z "${DISPLAY:-}" ] && runner=(xvfb-run -a)
    measure "${runner[@]}" glabels-3-batch -o "$work/g.pdf" "$work/sheet.glabels"
else
    echo "glabels-3-batch: skipped or not installed (apt-get install glabels)"
fi
