#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the suite builds and tests with.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libbenchmark-dev libcurl4-openssl-dev libssl-dev libpng-dev
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)
TEST_PACKAGES=(
  xvfb xauth nodejs fonts-dejavu-core fonts-liberation imagemagick php-cli chromium libjpeg-turbo-progs
  python3-pyftpdlib python3-openssl openssl curl
  # a real SSH server for the SFTP tests, and ssh-keygen for their keys
  openssh-server openssh-client
  # a private message bus for the tests of the colour picker's desktop portal
  dbus
  # the date-stamp tests set a time zone by its name
  tzdata
)
# the peers the benchmarks in bench/ race
BENCH_PACKAGES=(
  rename
  # the upload races these over FTP and SFTP
  lftp rclone
  # the photographs of bench/jpeg_bench
  lomiri-wallpapers-16.04 lomiri-wallpapers-20.04
)
# the CI checks: scripts/check-format.sh (git, clang-format 14) and scripts/check-templates.sh
CHECK_PACKAGES=(
  git clang-format python3-pil
)
# scripts/package-check.sh: the Debian package (dpkg-shlibdeps finds its library
# dependencies) and the checks of its desktop entries, AppStream metadata and man pages
PACKAGE_PACKAGES=(
  dpkg-dev desktop-file-utils appstream groff-base
)

# scripts/fuzz.sh: clang 14 with its libFuzzer and sanitizer runtimes
FUZZ_PACKAGES=(
  clang libclang-rt-14-dev
)
CHECK_PACKAGES+=("${FUZZ_PACKAGES[@]}")

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" "${CHECK_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with some builds of nodejs; Debian's own nodejs needs the npm package
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -eq 0 ]; then
  echo "All packages are installed."
else
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# What the page tests load into Chromium beside the page (axe-core), from the
# npm registry at the versions of tests/browser/package-lock.json, into
# tests/browser/node_modules.
browser=tests/browser
wanted=$(node -p "require('./$browser/package-lock.json').packages['node_modules/axe-core'].version")
have=$(node -p "try { require('./$browser/node_modules/axe-core/package.json').version } catch (e) { '' }")
if [ "$wanted" != "$have" ]; then
  echo "Installing the page tests' npm packages into $browser/node_modules"
  npm ci --prefix "$browser" --no-audit --no-fund
fi
