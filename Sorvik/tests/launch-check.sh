#!/bin/sh
# Starts the built application offscreen in a throwaway home and XDG folders, with no applications
# installed; it shows its main window and quits after the first turn of its event loop, with a
# non-zero status when it could not.
# Then a start beside a running instance brings that instance's window forward and exits at once with
# success.
set -eu
folder=$(mktemp -d)
first=
cleanup() {
  [ -z "$first" ] || kill "$first" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
mkdir -p "$folder/home" "$folder/run"
chmod 700 "$folder/run"
export HOME="$folder/home" XDG_DATA_HOME="$folder/data" XDG_CONFIG_HOME="$folder/config" \
  XDG_CACHE_HOME="$folder/cache" XDG_RUNTIME_DIR="$folder/run" XDG_DATA_DIRS="$folder/share" \
  QT_QPA_PLATFORM=offscreen
SORVIK_QUIT_AFTER_LAUNCH=1 timeout 120 "$1"

"$1" &
first=$!
waited=0
until [ -S "$folder/data/Sorvik/Sorvik.socket" ]; do
  kill -0 "$first" || { echo "the first instance ended early" >&2; exit 1; }
  waited=$((waited + 1))
  [ "$waited" -le 1200 ] || { echo "the first instance never listened" >&2; exit 1; }
  sleep 0.1
done
timeout 60 "$1"
