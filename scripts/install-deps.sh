#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Safe to run again.
set -euo pipefail

packages=(
  cmake g++ pkg-config ccache git ninja-build mold
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-pdf-dev libqt6opengl6-dev libqt6sql6-sqlite libgl-dev fonts-dejavu-core
  unixodbc unixodbc-dev libsqliteodbc libsqlite3-dev odbc-postgresql postgresql sqlite3
  libperl-dev libtest-leaktrace-perl samba-common-bin samba smbclient nlohmann-json3-dev
  slapd ldap-utils libldap-dev
  snmpd snmp libsnmp-dev
  htmldoc poppler-utils
  libssl-dev openssl zlib1g-dev libpng-dev libacl1-dev acl libcurl4-openssl-dev libminizip-dev libzip-dev libcups2-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpcre2-dev python3-pyftpdlib clang-format
  libsystemd-dev cups-daemon  # logind sessions over sd-bus; a private scheduler for the printer tests
  xdg-utils  # the real xdg-email, which the mail client's tests hand mails to
  clang libclang-rt-14-dev  # libFuzzer, for builds with -DTARNWELL_FUZZ=ON
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
