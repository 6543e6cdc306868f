#!/usr/bin/env bash
# Builds and runs the demo host on the embedded database. Without a display it renders the demo
# report to a PDF and prints the file's path.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
exec ./build/apps/movcontabil-host/movcontabil-host "$@"
