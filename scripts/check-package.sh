#!/usr/bin/env bash
# Makes the Debian package from a build tree and checks it as installed: extracted into a
# temporary root, its desktop entry, AppStream data and file types validate, lintian finds
# no error, and the programs run from that root and find their application folder there.
#
#   scripts/check-package.sh [BUILD]    (build/ by default, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
started=$(date +%s)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "check-package: $*" >&2
    exit 1
}

# The package, made outside the build tree.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/quillmark_*.deb)
root=$work/root
dpkg-deb -x "$deb" "$root"
echo "== $(basename "$deb"): $(du -k "$deb" | cut -f1) kB"
dpkg-deb -f "$deb" Depends Recommends Suggests

# Desktop integration files.
desktop=$(ls "$root"/usr/share/applications/*.desktop)
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
mime=$(ls "$root"/usr/share/mime/packages/*.xml)
xmllint --noout "$mime"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
    [ -f "$root/usr/share/icons/hicolor/$size/apps/$icon.png" ] || fail "no $size icon"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"
for page in quillmark quillmark-cli quillmark-cli-full; do
    [ -f "$root/usr/share/man/man1/$page.1.gz" ] || fail "no manual page for $page"
done

# The file types, as the desktop will see them: the sample files and a settings backup are
# ours, an SPSS data file (also .sav) stays SPSS's, and another program's .tab file is text.
mkdir -p "$work/mime/mime/packages"
cp "$mime" "$work/mime/mime/packages/"
update-mime-database "$work/mime/mime" >/dev/null 2>&1
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Fresh settings, but no update check leaves the machine when quillmark starts.
printf '[nor]\nUPDATE_URL=\n' >"$XDG_CONFIG_HOME/gxname.conf"
export QT_QPA_PLATFORM=offscreen
cli=$root/usr/bin/quillmark-cli
"$cli" settings export "$work/desk.sav" >/dev/null
printf '$FL2@(#) SPSS DATA FILE' >"$work/spss.sav"
app_data=$root/usr/share/quillmark
printf 'name\tcount\r\npears\t3\r\n' >"$work/other.tab"
# GIO's view (GNOME and the file managers) and xdg-mime's (the generic one, which reads
# names before contents): a .tab file of another program is not ours.
check_type() {
    local type
    type=$(XDG_DATA_DIRS="$work/mime:/usr/share" gio info -a standard::content-type "$1" |
        sed -n 's/^ *standard::content-type: //p')
    [ "$type" = "$2" ] || fail "$1 is $type, not $2"
    type=$(XDG_DATA_DIRS="$work/mime:/usr/share" xdg-mime query filetype "$1")
    [ "$type" = "$2" ] || fail "xdg-mime: $1 is $type, not $2"
}
check_type "$app_data/Examples/Jam.cba" application/x-quillmark-document
check_type "$app_data/DataSheet/Sample.tab" application/x-quillmark-datasheet
check_type "$work/desk.sav" application/x-quillmark-settings
check_type "$work/spss.sav" application/x-spss-sav
check_type "$work/other.tab" text/plain
grep -q "^MimeType=application/x-quillmark-document;application/x-quillmark-datasheet;application/x-quillmark-settings;$" \
    "$desktop" || fail "the desktop entry does not name the three file types"

# The programs, from the extracted root: quillmark-cli draws with the barcode font of its
# own application folder, and quillmark copies its sample folders from there at its first
# start.
help=$("$cli" --help) || fail "quillmark-cli --help failed"
[[ $help == "Usage: quillmark-cli "* ]] || fail "quillmark-cli --help wrote no usage"
"$cli" print --type ean13 --title Check --pdf "$work/check.pdf" 590123412345
pdffonts "$work/check.pdf" | grep -q CodeEAN13 || fail "the PDF has no barcode font"
"$root/usr/bin/quillmark" &
gui=$!
for _ in $(seq 1 100); do
    [ -f "$XDG_DATA_HOME/Quillmark/Examples/Jam.cba" ] && break
    kill -0 $gui 2>/dev/null || break
    sleep 0.2
done
kill $gui 2>/dev/null || fail "quillmark ended at its start"
wait $gui 2>/dev/null || true
[ -f "$XDG_DATA_HOME/Quillmark/DataSheet/Sample.tab" ] ||
    fail "quillmark did not find its application folder"
if ldd "$root/usr/bin/quillmark" "$cli" | grep -q 'not found'; then
    fail "a library the programs need is missing"
fi

# Debian's own checks: warnings are listed, errors fail.
lintian --fail-on error "$deb" || fail "lintian reports errors"
echo "== package checked in $(($(date +%s) - started)) s"
