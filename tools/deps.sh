#!/usr/bin/env bash
# Installs the Debian packages that are missing: `tools/deps.sh` what the game
# needs to build and run, `tools/deps.sh test` that and what the tests,
# benchmarks and fuzz targets need.
set -euo pipefail
GAME=(cmake g++ pkg-config make
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev libtweeny-dev libcurl4-openssl-dev libsodium-dev libpugixml-dev libpng-dev
  libicu-dev libfontconfig-dev fontconfig fonts-noto-core fonts-noto-cjk)
TEST=(clang libgtest-dev libgmock-dev libbenchmark-dev xvfb)
case "${1:-game}" in
  game) PKGS=("${GAME[@]}") ;;
  test) PKGS=("${GAME[@]}" "${TEST[@]}") ;;
  *) echo "usage: tools/deps.sh [game|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Updating the package lists..."
$SUDO apt-get update -q
# apt's own lines show each download and each package as it is set up; on a
# terminal dpkg also draws its progress bar.
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends \
  -o Dpkg::Progress-Fancy="$([ -t 1 ] && echo 1 || echo 0)" "${missing[@]}"
echo "Installed: ${missing[*]}"
