#!/usr/bin/env bash
# Builds the tree with AddressSanitizer and UndefinedBehaviorSanitizer (the "sanitizers" preset,
# into build-sanitizers/) and runs every test there, with the same CUPS queues and throwaway
# PostgreSQL cluster as the plain build. Any report stops the test that raised it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset sanitizers >/dev/null
cmake --build --preset sanitizers -j"$(nproc)"
if [ -x scripts/cups-start.sh ]; then
  ./scripts/cups-start.sh
fi
pg_env="$(./scripts/pg-start.sh)"
trap './scripts/pg-stop.sh "$pg_env"' EXIT
# shellcheck source=/dev/null
. "$pg_env"
ctest --preset sanitizers -j"$(nproc)" "$@"
