#!/bin/sh
# Writes the manual page of nomenta-cli from the tool's own --help, so that the page
# lists the commands and exit codes of the build it comes with.
#     help-to-man.sh PROGRAM VERSION OUTPUT
set -eu
program=$1
version=$2
output=$3
help=$("$program" --help)
{
    cat <<HEAD
.TH NOMENTA\\-CLI 1 "" "Touchscreen Nomenta $version" "User Commands"
.SH NAME
nomenta\\-cli \\- the operations of Touchscreen Nomenta for scripts
.SH SYNOPSIS
.B nomenta\\-cli
.I command
.RI [ arguments ]
.SH DESCRIPTION
.B nomenta\\-cli
offers the core operations of Touchscreen Nomenta on the command line:
it writes, reads and checks label documents, transfers them to the alarm
touchscreen's micro SD card and tells what an import from a card would open,
exports and imports label names, writes label reports and checks language files.
It shares its data folder and language files with
.BR nomenta (1).
HEAD
    printf '%s\n' "$help" | awk '
        # Roff: a backslash is written \e, a line may not start with a dot or a quote,
        # and a hyphen that starts an option or joins a command name is a minus sign.
        function roff(text, minus) {
            gsub(/\\/, "\\e", text)
            if (minus)
                gsub(/-/, "\\-", text)
            else {
                rest = " " text
                text = ""
                while (match(rest, /[ [|(]-+/)) {
                    run = substr(rest, RSTART + 1, RLENGTH - 1)
                    gsub(/-/, "\\-", run)
                    text = text substr(rest, 1, RSTART) run
                    rest = substr(rest, RSTART + RLENGTH)
                }
                text = substr(text rest, 2)
            }
            if (text ~ /^[.'\'']/)
                text = "\\&" text
            return text
        }
        NR == 1 { next }
        /^$/ { next }
        /^[^ ].*:$/ {
            name = toupper(substr($0, 1, length($0) - 1))
            if (name == "EXIT CODES")
                name = "EXIT STATUS"
            print ".SH \"" name "\""
            next
        }
        /^  [0-9]+  / {
            code = $1
            sub(/^  [0-9]+  /, "")
            print ".TP"
            print ".B " code
            print roff($0, 0)
            next
        }
        /^      / { sub(/^ +/, ""); print roff($0, 0); next }
        /^  / { sub(/^ +/, ""); print ".TP"; print ".B " roff($0, 1); next }
        { print roff($0, 0) }
    '
    cat <<'TAIL'
.SH ENVIRONMENT
.TP
.B NOMENTA_DOCUMENTS_DIR
The folder below which the data folder lies, in place of the XDG data home.
.TP
.BR NOMENTA_MOUNTINFO ", " NOMENTA_SYSFS ", " NOMENTA_DISK_BY_LABEL
A mount table, a sysfs root and a folder of volume label links to read in place
of the system's, so that folders can stand in for removable drives.
.SH SEE ALSO
.BR nomenta (1)
TAIL
} >"$output.new"
mv "$output.new" "$output"
