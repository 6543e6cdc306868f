#!/usr/bin/env bash
# Builds and runs every test. Printing tests need a CUPS scheduler with a PDF queue, server tests a
# PostgreSQL cluster (reached natively and through ODBC): both started here, the cluster a
# throwaway one that is stopped on the way out, however the tests end.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
if [ -x scripts/cups-start.sh ]; then
  ./scripts/cups-start.sh
fi
pg_env="$(./scripts/pg-start.sh)"
trap './scripts/pg-stop.sh "$pg_env"' EXIT
# shellcheck source=/dev/null
. "$pg_env"
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
