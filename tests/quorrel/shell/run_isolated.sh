#!/bin/sh
# Runs a program with HOME and the XDG folders (runtime folder included, where
# the programs announce themselves) in a fresh temporary folder.
set -e
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" XDG_DATA_HOME="$dir/data"
export XDG_RUNTIME_DIR="$dir/runtime"
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$@"
