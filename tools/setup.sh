#!/usr/bin/env bash
# Installs and prepares everything the build and the tests need on a fresh Debian or Ubuntu
# machine: the MinGW-w64 cross compilers, Wine (64- and 32-bit), a virtual display, fonts and the
# tools the tests compare against. Idempotent: a rerun on a prepared machine only checks.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  exec sudo -E bash "$0" "$@"
fi

need_pkgs=(
  cmake ninja-build g++ googletest libbenchmark-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine wine64 wine32:i386
  xvfb xdotool x11-utils x11-xserver-utils imagemagick fonts-wqy-microhei fonts-arphic-ukai
  fonts-wine
  xz-utils libc-bin qemu-user-static python3
)

missing=()
for p in "${need_pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# 32-bit Linux binaries (the 32-bit wine loader) cannot run on some kernels; register qemu's
# i386 user-mode emulator with binfmt_misc only when they really fail.
# shellcheck source=wine-loaders.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-loaders.sh"
wine32_loader=$(ltn_wine win32) || { echo "setup: no 32-bit Wine loader found" >&2; exit 1; }
if ! "$wine32_loader" --version >/dev/null 2>&1; then
  binfmt=/proc/sys/fs/binfmt_misc
  [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
  if [ ! -e "$binfmt/qemu-i386" ]; then
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
      > "$binfmt/register"
  fi
  "$wine32_loader" --version >/dev/null 2>&1 || { echo "setup: 32-bit wine still cannot run" >&2; exit 1; }
fi
echo "setup: ready"
