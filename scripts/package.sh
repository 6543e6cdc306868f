#!/usr/bin/env bash
# Builds the Debian package movcontabil_<version>_<arch>.deb in the tree's top folder, from a
# build of its own configured for /usr. Install it with: apt install ./movcontabil_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Installing builds only what the package holds, not the tests and benchmarks.
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build build-package -j"$(nproc)" --target manpages movcontabil_plugin
rm -f build-package/movcontabil_*.deb
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/movcontabil_*.deb)
mv "$deb" .
echo "Pacote gerado: $(pwd)/$(basename "$deb")"
