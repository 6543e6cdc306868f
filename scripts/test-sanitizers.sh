#!/usr/bin/env bash
# Builds the tree on clang with AddressSanitizer and UndefinedBehaviorSanitizer (the "sanitizers"
# preset, into build-sanitizers/), the fuzz targets of fuzz/ included, and runs every test there
# (each fuzz target replays its corpus, then runs a fixed number of inputs from a fixed seed), with
# the same CUPS queues and throwaway PostgreSQL cluster as the plain build. Any report aborts the
# process that raised it.
# AddressSanitizer writes its reports to build-sanitizers/sanitizer-reports/ (printed at the end),
# so one raised in a program a test starts (runner, demo host, generator, importer) fails the run
# even when that test reads neither its exit status nor its error output.
set -euo pipefail
cd "$(dirname "$0")/.."
# The build runs on clang, beside the plain build's GCC objects in the same cache; a fresh clone
# reuses both (paths hashed relative to its root, the build folder left out of the hash).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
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
reports=build-sanitizers/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
status=0
ctest --preset sanitizers -j"$(nproc)" "$@" || status=$?
for report in "$reports"/*; do
  [ -e "$report" ] || continue
  echo "=== Relatório do sanitizer: $report" >&2
  cat "$report" >&2
  status=1
done
exit "$status"
