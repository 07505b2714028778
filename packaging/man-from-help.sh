#!/bin/sh
# Writes a program's manual page from its --help text, so that the two never differ.
#
#   man-from-help.sh PROGRAM VERSION DATE SECTIONS OUTPUT
#
# The help text is read as quillmark-cli writes it: a "Usage: " line (the synopsis), then
# paragraphs at the margin (the description), headings at the margin ending in ":" (a
# section each), entries indented by two spaces (a command line, continued by lines
# indented further), their text indented by six, and their options indented by six and
# starting with "-", the option's text after two spaces or more. SECTIONS is roff text for
# the page's NAME section, then a line `.\" --help` where the help goes, then the sections
# that follow it (FILES, SEE ALSO).
set -eu
program=$1 version=$2 date=$3 sections=$4 output=$5
name=$(basename "$program")
help=$(mktemp)
trap 'rm -f "$help"' EXIT
"$program" --help >"$help"

{
    printf '.TH %s 1 "%s" "Quillmark %s" "User Commands"\n' \
        "$(echo "$name" | tr '[:lower:]' '[:upper:]')" "$date" "$version"
    # Ragged right, no words broken: the help is read in a terminal.
    printf '.ad l\n.nh\n'
    # The sections file begins with NAME; the rest of it comes after the help.
    sed '/^\.\\" --help$/,$d' "$sections"
    awk '
    # Text as roff reads it: backslashes shown as such, dashes as the minus signs that
    # options are typed with, and no line taken for a request.
    function roff(s) {
        gsub(/\\/, "\\e", s)
        gsub(/-/, "\\-", s)
        sub(/^[.\047]/, "\\\\\\&&", s)
        return s
    }
    # Bold text on a line of its own.
    function bold(s) { return "\\fB" roff(s) "\\fR" }
    function indent(s) { match(s, /^ */); return RLENGTH }
    function trim(s) { sub(/^ +/, "", s); sub(/ +$/, "", s); return s }
    # The text of the paragraph being gathered goes out.
    function flush() {
        if (text != "") print roff(text)
        text = ""
    }
    function close_entry() {
        if (head) print ".fi"
        head = 0
        flush()
        if (in_entry) print ".RE"
        in_entry = 0
        option_at = 0
    }
    NR == 1 && sub(/^Usage: /, "") {
        print ".SH SYNOPSIS"
        print bold($0)
        print ".SH DESCRIPTION"
        next
    }
    /^$/ { close_entry(); next }
    /^[^ ].*:$/ {
        close_entry()
        print ".SH " roff(toupper(substr($0, 1, length($0) - 1)))
        next
    }
    indent($0) == 0 {
        if (text == "") { close_entry(); print ".PP" }
        text = text == "" ? $0 : text " " $0
        next
    }
    # A command line, as typed: neither filled nor broken.
    indent($0) == 2 {
        close_entry()
        print ".PP\n.nf\n" bold(trim($0))
        head = 1
        next
    }
    head && indent($0) > 6 {
        print "\\ \\ " bold(trim($0))
        next
    }
    {
        if (head) print ".fi"
        head = 0
        line = trim($0)
        if (!in_entry) { print ".RS 4"; in_entry = 1 }
        if (indent($0) == 6 && line ~ /^-[^ ]*( [^ -][^ ]*)?  /) {
            # An option: its name, then its text where two spaces or more begin.
            flush()
            option_at = match(line, /  +/)
            print ".TP 16\n" bold(substr(line, 1, option_at - 1))
            text = trim(substr(line, option_at))
            next
        }
        if (indent($0) == 6 && option_at) {
            # Text after the options starts a paragraph of its own.
            flush()
            option_at = 0
            print ".PP"
        }
        text = text == "" ? line : text " " line
    }
    END { close_entry() }
    ' "$help"
    sed '1,/^\.\\" --help$/d' "$sections"
} >"$output"
