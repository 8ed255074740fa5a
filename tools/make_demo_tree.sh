#!/bin/sh
# Makes the demo drives for run-demo.sh: <dir>/C and <dir>/D with a few directories, text files,
# archives made by the archivers that are installed, and a FILES.BBS file area.
#   tools/make_demo_tree.sh <dir>
# An existing <dir> is replaced only when this script made it.
set -eu
target=${1:?usage: make_demo_tree.sh <dir>}
marker=.zorbel-demo-tree

if [ -e "$target" ]; then
    if [ ! -f "$target/$marker" ]; then
        echo "$target exists and is not a demo tree; not touching it" >&2
        exit 1
    fi
    rm -rf "$target"
fi
mkdir -p "$target"
: >"$target/$marker"
target=$(cd "$target" && pwd)
C=$target/C
D=$target/D

# file <path> <mtime> <text...>: a DOS text file (CR LF) with a fixed time.
file() {
    path=$1
    when=$2
    shift 2
    mkdir -p "$(dirname "$path")"
    printf '%s\r\n' "$@" >"$path"
    touch -d "$when" "$path"
}

# filler <path> <mtime> <bytes>
filler() {
    mkdir -p "$(dirname "$1")"
    head -c "$3" /dev/zero | tr '\0' 'Z' >"$1"
    touch -d "$2" "$1"
}

file "$C/README.TXT" "1994-03-17 12:30" "Demo drive C for zorbel." "Tab switches windows, Alt-X quits."
file "$C/AUTOEXEC.BAT" "1993-11-02 08:15" "@ECHO OFF" "PATH C:\\UTIL;C:\\DOS" "SET COMSPEC=C:\\COMMAND.COM"
file "$C/TEXT/LETTER.TXT" "1992-06-30 17:45" "Dear sysop," "" "the new file areas are up." "Regards"
file "$C/TEXT/NOTES.TXT" "1995-01-09 21:00" "- rotate the upload area weekly" "- check FILES.BBS after moves"
file "$C/TEXT/A long file name.text" "2024-05-01 10:00" "Names longer than 8.3 are shown cut."
filler "$C/UTIL/PKZIP.EXE" "1993-02-01 01:10" 42166
filler "$C/UTIL/ARC.EXE" "1991-10-05 05:00" 31221
filler "$C/UTIL/LHA.EXE" "1992-12-24 23:59" 36803
mkdir -p "$C/UTIL/EMPTY" "$C/DOWNLOAD"
file "$C/DOWNLOAD/NEWS.TXT" "1995-07-14 14:14" "Latest uploads are in C:\\BBS\\FILES\\UPLOADS."

# Archives by whichever archivers this machine has; a placeholder file where one is missing.
work=$target/.work
mkdir -p "$work"
cp -p "$C/TEXT/LETTER.TXT" "$C/TEXT/NOTES.TXT" "$C/README.TXT" "$work/"
filler "$work/GAME.EXE" "1994-03-30 10:00" 120455
filler "$work/DISKFIX.COM" "1993-09-01 11:00" 8812

# archive <tool> <archive> <mtime> <members...>
archive() {
    tool=$1
    name=$2
    when=$3
    shift 3
    mkdir -p "$(dirname "$name")"
    if command -v "$tool" >/dev/null 2>&1; then
        case $tool in
            zip) (cd "$work" && zip -q -X "$name" "$@") ;;
            arc) (cd "$work" && arc aq "$name" "$@" >/dev/null) ;;
        esac
        chmod 644 "$name"
        touch -d "$when" "$name"
    else
        filler "$name" "$when" 1000
    fi
}

archive zip "$C/DOWNLOAD/TEXTS.ZIP" "1995-02-02 12:00" LETTER.TXT NOTES.TXT README.TXT
archive arc "$C/DOWNLOAD/TEXTS.ARC" "1990-08-08 08:08" LETTER.TXT NOTES.TXT

# A file area as a BBS keeps it: the files and their FILES.BBS list.
area=$C/BBS/FILES/UPLOADS
archive zip "$area/GAME1.ZIP" "1994-04-01 09:00" GAME.EXE README.TXT
archive arc "$area/UTIL42.ARC" "1993-09-12 16:30" DISKFIX.COM
rm -rf "$work"
filler "$area/NEWS0795.TXT" "1995-07-31 18:00" 2048
file "$area/FILES.BBS" "1995-07-31 18:05" \
    "GAME1.ZIP    A small adventure game, shareware" \
    "UTIL42.ARC   Disk utilities, version 4.2" \
    "NEWS0795.TXT BBS news for July 1995"
mkdir -p "$C/BBS/FILES/EMPTY"

file "$D/UPLOADS/INCOMING.TXT" "1995-08-01 07:00" "Uploads waiting for a description."
mkdir -p "$D/BACKUP"
echo "Demo tree: $C and $D"
