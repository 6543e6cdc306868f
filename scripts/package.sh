#!/usr/bin/env bash
# Builds the Debian package movcontabil_<version>-<revision>_<arch>.deb in the tree's top folder,
# from a build of its own configured for /usr without tests and benchmarks, with the compiler and
# linker flags Debian builds with (dpkg-buildflags: hardening included), then checks it with
# lintian and its AppStream metadata with appstreamcli. Install it with: apt install ./movcontabil_*.deb
# Extra arguments go to the CMake configuration (e.g. -DMC_PACKAGE_MAINTAINER="Name <address>").
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# CMake reads no CPPFLAGS: the preprocessor's flags (_FORTIFY_SOURCE) go with the compilers'.
cppflags=$(dpkg-buildflags --get CPPFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DMC_BUILD_TESTS=OFF -DMC_BUILD_BENCHMARKS=OFF -DMC_BUILD_FUZZERS=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" "$@" >/dev/null
cmake --build build-package -j"$(nproc)"
rm -f build-package/movcontabil_*.deb
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/movcontabil_*.deb)
mv "$deb" .
deb=$(basename "$deb")
appstreamcli validate --no-net build-package/packaging/*.metainfo.xml
# Errors and warnings fail the build; the informational tags are printed too.
lintian --display-info "$deb" | tee build-package/lintian.txt
if grep -q '^[EW]:' build-package/lintian.txt; then
  echo "lintian encontrou erros ou avisos em $deb" >&2
  exit 1
fi
echo "Pacote gerado: $(pwd)/$deb"
