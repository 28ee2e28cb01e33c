#!/bin/sh
# The application's folders are floors, from the bottom: Services, Controllers, Components, Knowledge
# (the sections other screens embed), the screens' folders side by side, and App, the frame, on top.
# Fails, naming each line, when a folder includes from a floor above its own or from a neighbouring
# screen's folder, and when a folder has no floor. The argument is the application's source folder.
set -eu
cd "$1"
status=0

# Sets `level` to the floor of the folder `$1`, counted from the bottom; empty for a folder with none.
floor() {
    case $1 in
    Services) level=0 ;;
    Controllers) level=1 ;;
    Components) level=2 ;;
    Knowledge) level=3 ;;
    Scan | Explorer | Review | Cleanup | Settings) level=4 ;;
    App) level=5 ;;
    *) level= ;;
    esac
}

for folder in $(find . -mindepth 1 -maxdepth 1 -type d ! -name tests ! -name '.*' -printf '%f\n' | sort); do
    floor "$folder"
    own=$level
    if [ -z "$own" ]; then
        echo "$folder/ has no floor; give it one in $0." >&2
        status=1
        continue
    fi
    includes=$(grep -rnE --include='*.hpp' --include='*.cpp' '^#include "Sorvik/[^/"]+/' "$folder" || true)
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        other=${line#*:#include \"Sorvik/}
        other=${other%%/*}
        floor "$other"
        if [ -n "$level" ] && { [ "$level" -gt "$own" ] || { [ "$level" -eq "$own" ] && [ "$other" != "$folder" ]; }; }; then
            echo "$line"
            status=1
        fi
    done <<EOF
$includes
EOF
done
if [ "$status" -ne 0 ]; then
    echo "These includes reach a higher floor or a neighbouring screen; pass what is needed in from below," \
        "or move what is shared down to Components or Controllers." >&2
fi
exit "$status"
