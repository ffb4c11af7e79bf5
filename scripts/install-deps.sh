#!/usr/bin/env bash
# Installs the Debian packages the build, the main job and the tests need, when missing.
# Runs apt-get as root, or through sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-16 libclang-rt-16-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  unixodbc unixodbc-dev odbcinst libsqliteodbc odbc-postgresql
  postgresql sqlite3
  libpugixml-dev libxlsxwriter-dev libpcre2-dev libboost-dev libcairo2-dev libzip-dev libfreexl-dev
  libssl-dev nettle-dev libicu-dev zlib1g-dev libmimalloc-dev libxxhash-dev fontconfig libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra libjs-jquery
  python3 python3-ezdxf python3-openpyxl librecad xvfb xauth chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
