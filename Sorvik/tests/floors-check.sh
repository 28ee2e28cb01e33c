#!/bin/sh
# The application's folders are floors: Services at the bottom, Components on it, the screens'
# folders above, and App, the frame, on top. Fails, naming each line, when a folder includes from a
# floor above its own. The argument is the application's source folder.
set -eu
cd "$1"
screens='Scan|Explorer|Review|Cleanup|Knowledge|Settings'
status=0

# Names, and fails on, every include of a folder the pattern `$1` matches from the folders after it.
forbid() {
    pattern=$1
    shift
    if grep -rnE --include='*.hpp' --include='*.cpp' "^#include \"Sorvik/($pattern)/" "$@"; then
        status=1
    fi
}

forbid "$screens|App|Components" Services
forbid "$screens|App" Components
for folder in */; do
    case $folder in
    App/ | tests/) ;;
    *) forbid App "$folder" ;;
    esac
done
if [ "$status" -ne 0 ]; then
    echo "These includes reach a higher floor; pass what is needed in from below instead." >&2
fi
exit "$status"
