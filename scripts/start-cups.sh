#!/usr/bin/env bash
# Starts the CUPS scheduler when it is not running and makes sure the test queue exists:
# "Quillmark-PDF", a cups-pdf queue that writes each job as a PDF into the folder named by
# "Out" in cups-pdf.conf (on Debian ~/PDF of the account in the password database).
set -euo pipefail

queue=Quillmark-PDF
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    $sudo cupsd
    for _ in $(seq 1 50); do
        lpstat -r 2>/dev/null | grep -q 'is running' && break
        sleep 0.2
    done
fi

if ! lpstat -p "$queue" >/dev/null 2>&1; then
    ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    $sudo lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" 2>/dev/null
fi
$sudo cupsenable "$queue"
$sudo cupsaccept "$queue"

# A second cups-pdf queue whose printer reports unprintable margins (a quarter of an inch
# left, right and bottom, half an inch at the top), as most office printers do: labels must
# land at the same places on its paper as in a PDF file.
margins=Quillmark-PDF-Margins
if ! lpstat -p "$margins" >/dev/null 2>&1; then
    ppd=$(mktemp --suffix=.ppd)
    sed -e 's/^\*HWMargins:.*/*HWMargins: 18 18 18 36/' \
        -e 's|^\*ImageableArea A4/A4:.*|*ImageableArea A4/A4: "18 18 577 806"|' \
        -e 's|^\*ImageableArea Letter/US Letter:.*|*ImageableArea Letter/US Letter: "18 18 594 756"|' \
        -e 's/^\*NickName: "\(.*\)"/*NickName: "\1, with margins"/' \
        /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd >"$ppd"
    $sudo lpadmin -p "$margins" -E -v cups-pdf:/ -P "$ppd" 2>/dev/null
    rm -f "$ppd"
fi
$sudo cupsenable "$margins"
$sudo cupsaccept "$margins"
echo "CUPS is running with the queues $queue and $margins"
