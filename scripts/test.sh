#!/usr/bin/env bash
# Builds and runs every test. Printing tests need a CUPS scheduler with a PDF queue: started here.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
if [ -x scripts/cups-start.sh ]; then
  ./scripts/cups-start.sh
fi
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
