#!/usr/bin/env bash
# Installs what is missing, configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
# A fresh clone reuses what earlier builds on this machine compiled: paths under the clone are hashed
# relative to its root, and the build folder's own path is left out of the hash.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build build -j"$(nproc)"
