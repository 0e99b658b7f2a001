#!/usr/bin/env bash
# The program's translations. lupdate collects the texts the user reads from the code (tr(),
# QT_TRANSLATE_NOOP and TAVRIK_UI_TEXT) into resources/translations/*.ts; the build makes the
# ".qm" files the program loads from them with lrelease.
#   scripts/translations.sh update   collects the texts anew into the ".ts" files; translate what
#                                    it marks unfinished (Qt Linguist, or by hand) and commit both
#   scripts/translations.sh check    fails when a ".ts" file is not what update would make of it,
#                                    or holds a text not translated or no longer used
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
# Every folder of the program but tavrikctl's, whose messages stay English.
folders=(texts files keys device emulator transport events macro_record assign macro skin profile
         lighting names profile_text history session widgets gui app)
# The texts are written in Chinese; TAVRIK_UI_TEXT marks them as QT_TRANSLATE_NOOP does. The
# includes are followed from the top folder, so that tr() finds its class's namespace (the
# context Qt looks the text up under). No line numbers, so that a change elsewhere in a file
# leaves the translations as they are.
options=(-I . -source-language zh_CN -tr-function-alias QT_TRANSLATE_NOOP+=TAVRIK_UI_TEXT
         -locations none -extensions h,cpp -silent)

shopt -s nullglob
ts_files=(resources/translations/*.ts)

collect() { # TS_FILE [LUPDATE_OPTION...]
    local ts=$1
    shift
    "$lupdate" "${options[@]}" "$@" -target-language "$(basename "$ts" .ts | sed 's/^tavrik_//')" \
        "${folders[@]}" -ts "$ts"
}

case "${1:-}" in
update)
    # Texts the code no longer has are dropped.
    for ts in "${ts_files[@]}"; do collect "$ts" -no-obsolete; done
    ;;
check)
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    status=0
    for ts in "${ts_files[@]}"; do
        copy="$scratch/$(basename "$ts")"
        cp "$ts" "$copy"
        collect "$copy"
        if ! cmp -s "$ts" "$copy"; then
            echo "$ts: not up to date with the code; run scripts/translations.sh update:"
            diff -u "$ts" "$copy" | head -40
            status=1
        fi
        # A text still to translate, or one the code no longer has.
        if grep -nE 'type="(unfinished|vanished|obsolete)"' "$copy" >"$scratch/open"; then
            echo "$ts: texts not translated or no longer used:"
            while IFS=: read -r line _; do
                sed -n "$((line - 1))p" "$copy"
            done <"$scratch/open"
            status=1
        fi
    done
    exit "$status"
    ;;
*)
    echo "usage: $0 update|check" >&2
    exit 2
    ;;
esac
