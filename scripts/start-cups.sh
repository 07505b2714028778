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
echo "CUPS is running with the queue $queue"
