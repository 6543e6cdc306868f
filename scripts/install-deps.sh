#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need; only what is missing.
set -euo pipefail
packages=(
  cmake g++ make pkg-config git ccache clang-format
  clang-14 libclang-rt-14-dev llvm-14
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-odbc libqt6sql6-psql libsqlite3-dev sqlite3 libgl-dev
  postgresql libpq-dev unixodbc odbc-postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  libxlsxwriter-dev libminizip-dev
  fonts-liberation2 fontconfig
  poppler-utils python3-openpyxl
  cups cups-client cups-bsd printer-driver-cups-pdf libcups2-dev
  xvfb xauth locales libc-l10n
  help2man dpkg-dev lintian appstream qt6-translations-l10n
  librsvg2-bin
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Instalando pacotes: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Brazilian Portuguese locale, used by the locale-sensitive export tests.
if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO sed -i 's/^# *pt_BR.UTF-8/pt_BR.UTF-8/' /etc/locale.gen
  $SUDO locale-gen >/dev/null
fi
