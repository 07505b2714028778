#!/usr/bin/env bash
# Printing a data sheet to PDF with quillmark-cli print --sheet: 10,000 rows of all four
# symbologies, each with a title, a comment and 1 to 3 copies (about 20,000 labels). Prints
# seconds and peak memory next to the same number of labels of one barcode drawn page by
# page (a sheet of one row, since print --count draws one page and shares it with the
# others) and next to print --count itself (at most 9999 a call, so in a few calls), measured
# in the same run, the sheet's memory at a tenth and at half the rows, and glabels-3-batch (Debian package
# glabels) merging the same labels from CSV onto an A4 3x8 sheet (all in Code 128, its
# barcode is one symbology for all records).
#
#   bench/bench_sheet_print.sh [build-dir] [rows]     (defaults: build, 10000)
#
# Set SKIP_GLABELS=1 to leave out gLabels, which takes minutes. Prints its figures only;
# never part of the test run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rows=${2:-10000}
cli="$build/bin/quillmark-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seconds and peak resident memory (MB) of one command; the seconds are kept in $seconds and
# the megabytes in $mb. A command that fails says so beside its figures.
measure() {
    local status=0
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>&1 || status=$?
    read -r seconds kb < <(tail -n 1 "$work/time")
    mb=$(echo "$kb / 1024" | bc -l)
    printf '%-52s %8.2f s %8.1f MB' "$label" "$seconds" "$mb"
    if [ "$status" -ne 0 ]; then
        printf '   FAILED (status %d): %s' "$status" "$(head -c 200 "$work/out")"
    fi
    printf '\n'
}

# Pages of a PDF file.
pages() {
    pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'
}

# A sheet of N rows (.tab, CR LF) and its labels for gLabels, one CSV record per copy.
# Prints the number of labels.
make_sheet() {
    python3 - "$1" "$2" "$3" <<'PY'
import sys
n, tab, csv = int(sys.argv[1]), sys.argv[2], sys.argv[3]
labels = 0
with open(tab, "w", newline="") as t, open(csv, "w") as c:
    t.write("Type\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n" + "\r\n" * 4)
    for i in range(n):
        kind = i % 4
        if kind == 0:
            tag, code = "EAN 13", "2%011d" % i
        elif kind == 1:
            tag, code = "EAN 8", "2%06d" % (i % 1000000)
        elif kind == 2:
            tag, code = "CODE 128", "QM-%06d" % i
        else:
            tag, code = "EAN 128", "10LOT%05d" % i
        title, comment, copies = "Article %d" % i, "Shelf %d, aisle %d" % (i % 97, i % 13), 1 + i * 7 % 3
        t.write("\r\n".join([tag, code, title, comment, str(copies)]) + "\r\n" + "\r\n" * 4)
        for _ in range(copies):
            c.write("%s,%s,%s\n" % (code, title, comment.replace(",", "")))
        labels += copies
print(labels)
PY
}

# Default settings (A4, medium labels) in a settings folder of our own.
export XDG_CONFIG_HOME="$work/config"

# Peak memory at a tenth and at half the rows, then the whole sheet: it stays flat when the
# run keeps no more than the rows and the page being drawn.
for n in $((rows / 10)) $((rows / 2)); do
    make_sheet "$n" "$work/sheet-$n.tab" "$work/sheet-$n.csv" >/dev/null
    label="quillmark-cli print --sheet, $n rows"
    measure "$cli" print --sheet "$work/sheet-$n.tab" --pdf "$work/sheet-$n.pdf"
    first_mb=${first_mb:-$mb}
done
labels=$(make_sheet "$rows" "$work/sheet.tab" "$work/sheet.csv")
label="quillmark-cli print --sheet, $rows rows ($labels labels)"
measure "$cli" print --sheet "$work/sheet.tab" --pdf "$work/sheet.pdf"
sheet_seconds=$seconds
sheet_mb=$mb
# Every label drawn: the pages the grid's labels per page make of them.
per_page=$("$cli" layout --sheet "$work/sheet.tab" --pdf | sed 's/.*"labels_per_page":\([0-9]*\).*/\1/')
echo "  pages: $(pages "$work/sheet.pdf") (expected $(((labels + per_page - 1) / per_page)) at $per_page labels a page)"
printf '%-52s %8.1f MB (goal under 150 MB; %.1f MB at %d rows)\n' "peak memory of the sheet run" \
    "$sheet_mb" "$first_mb" "$((rows / 10))"

# The same number of labels of one barcode, in calls of at most 9999.
single_seconds=0
left=$labels
call=0
while [ "$left" -gt 0 ]; do
    count=$((left > 9999 ? 9999 : left))
    call=$((call + 1))
    label="quillmark-cli print --count $count (call $call)"
    measure "$cli" print --type ean13 --title "Article 1" --comment "Shelf 1, aisle 1" \
        --count "$count" --pdf "$work/single-$call.pdf" 590123412345
    single_seconds=$(echo "$single_seconds + $seconds" | bc -l)
    left=$((left - count))
done
printf '%-52s %8.2f s\n' "single-barcode labels, $labels in all" "$single_seconds"

# The same labels of one barcode with every page drawn: one row of the sheet, in copies.
printf 'Type\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\nEAN 13\r\n590123412345\r\nArticle 1\r\nShelf 1, aisle 1\r\n%d\r\n\r\n\r\n\r\n\r\n' \
    "$labels" >"$work/one-row.tab"
label="quillmark-cli print --sheet, one row of $labels copies"
measure "$cli" print --sheet "$work/one-row.tab" --pdf "$work/one-row.pdf"
printf '%-52s %8.2f (goal at most 1.5)\n' "sheet time / one barcode drawn page by page" \
    "$(echo "$sheet_seconds / $seconds" | bc -l)"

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
    <Object-text x="3mm" y="1.5mm" w="60mm" h="5mm" justify="Center" valign="Top"
        auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span color="0x000000ff" font_family="Sans" font_size="8" font_weight="Normal"
          font_italic="False" line_spacing="1"><Field name="2"/></Span>
    </Object-text>
    <Object-barcode a0="1" a1="0" a2="0" a3="1" a4="0" a5="0" x="5mm" y="7mm" w="55mm" h="18mm"
        backend="gnu-barcode" style="Code128" text="True" checksum="True" field="1"
        color="0x000000ff"/>
    <Object-text x="3mm" y="27mm" w="60mm" h="5mm" justify="Center" valign="Top"
        auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span color="0x000000ff" font_family="Sans" font_size="8" font_weight="Normal"
          font_italic="False" line_spacing="1"><Field name="3"/></Span>
    </Object-text>
  </Objects>
  <Merge type="Text/Comma" src="$work/sheet.csv"/>
</Glabels-document>
XML
    label="glabels-3-batch, the same $labels labels"
    runner=()
    [ -z "${DISPLAY:-}" ] && runner=(xvfb-run -a)
    measure "${runner[@]}" glabels-3-batch -o "$work/g.pdf" "$work/sheet.glabels"
    echo "  pages: $(pages "$work/g.pdf")"
else
    echo "glabels-3-batch: skipped or not installed (apt-get install glabels)"
fi
