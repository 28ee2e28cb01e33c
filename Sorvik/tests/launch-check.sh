#!/bin/sh
# Starts the built application offscreen in a throwaway home and XDG folders; it shows its main
# window and quits after the first turn of its event loop, with a non-zero status when it could not.
set -eu
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/home" "$folder/run"
chmod 700 "$folder/run"
HOME="$folder/home" XDG_DATA_HOME="$folder/data" XDG_CONFIG_HOME="$folder/config" \
  XDG_CACHE_HOME="$folder/cache" XDG_RUNTIME_DIR="$folder/run" QT_QPA_PLATFORM=offscreen \
  SORVIK_QUIT_AFTER_LAUNCH=1 timeout 120 "$1"
