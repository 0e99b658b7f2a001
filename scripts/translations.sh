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
# The texts are written in Chinese; TAVRIK_UI_TEXT marks them as QT_TRANSLATE_NOOP does. No
# line numbers, so that a change elsewhere in a file leaves the translations as they are.
options=(-source-language zh_CN -tr-function-alias QT_TRANSLATE_NOOP+=TAVRIK_UI_TEXT
         -locations none -extensions h,cpp -silent)

collect() { # TS_FILE
    # lupdate's parser does not follow every definition of a class it was not shown the header
    # of; that costs no text, so its notes about them are left out.
    "$lupdate" "${options[@]}" -target-language "$(basename "$1" .ts | sed 's/^tavrik_//')" \
        "${folders[@]}" -ts "$1" 2> >(grep -v 'Ignoring definition of undeclared qualified class' >&2)
}

case "${1:-}" in
update)
    for ts in resources/translations/*.ts; do collect "$ts"; done
    ;;
check)
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    status=0
    for ts in resources/translations/*.ts; do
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
