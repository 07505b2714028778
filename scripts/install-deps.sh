#!/usr/bin/env bash
# Installs the Debian 12 packages Quillmark needs to build, run and test, when missing.
# With --bench, also the peers the benchmarks in bench/ measure against (glabels-3-batch,
# the zint command, GNU barcode with ps2pdf); without them those benchmarks leave their
# figures out.
set -euo pipefail

packages=(
    # build
    g++ cmake ninja-build pkg-config
    qt6-base-dev libgl-dev qt6-image-formats-plugins
    # writing GIF images (Qt reads GIF but cannot write it)
    libgif-dev
    # barcode images drawn and written without Qt: FreeType reads the fonts, zlib for PNG
    libfreetype-dev zlib1g-dev
    # barcode fonts: generator and the OCR-B figures
    python3 python3-fonttools fonts-ocr-b
    # tests and benchmarks
    googletest libgtest-dev libzxing-dev poppler-utils
    # two-dimensional symbols (QR Code, Data Matrix) are encoded by libzint
    libzint-dev
    # checking the structure of the PDF files written
    qpdf
    # a private session bus for the show-in-folder test
    dbus-daemon
    # printing: CUPS, and the cups-pdf queue the print tests send their jobs to
    libcups2-dev cups cups-client cups-bsd printer-driver-cups-pdf
    # spreadsheet import: XLSX and ODS (zip + XML), XLS; the Calc import drives LibreOffice
    libquazip1-qt6-dev libfreexl-dev libreoffice-calc-nogui python3-uno
    libreoffice-script-provider-python
    # update check: release signatures; openssl makes the tests' certificate authority
    libsodium-dev openssl
    # fuzz targets: clang with libFuzzer and the sanitizers' runtimes
    clang libclang-rt-14-dev
    # running windows without a desktop; text fonts (Liberation stands in for Arial)
    xvfb xauth fonts-dejavu-core fonts-liberation
    # label stock: the gLabels templates offered next to our catalogue, and compared with it
    glabels-data
    # real key presses in the entry field test
    xdotool
    # the Debian package: checks of the desktop entry, AppStream data, file types (and gio,
    # which names a file's type as the desktop sees it) and the package; the picture tool's
    # SVG icon
    desktop-file-utils appstream libxml2-utils shared-mime-info libglib2.0-bin lintian
    # and xdg-mime, with the File::MimeInfo its generic desktop uses
    xdg-utils libfile-mimeinfo-perl
    dpkg-dev qt6-svg-dev
    # the user guide: Qt Help (the help window; qhelpgenerator compiles the pages), and the
    # SQLite driver its collection files are read through
    qt6-tools-dev qt6-tools-dev-tools libqt6sql6-sqlite
)

if [ "${1:-}" = "--bench" ]; then
    # the benchmarks' peers: glabels-3-batch prints data sheets, zint writes barcode images
    # (one or a batch, linear and two-dimensional), GNU barcode and ps2pdf print EAN sheets
    packages+=(glabels zint barcode ghostscript)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
