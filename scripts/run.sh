#!/usr/bin/env bash
# Builds and runs the demo host on the embedded database. Without a display it renders the demo
# report to a PDF and prints the file's path.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
exec ./build/apps/movcontabil-host/movcontabil-host "$@"
