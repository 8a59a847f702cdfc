#!/usr/bin/env bash
# Installs the Debian 12 packages the build and every test need. Safe to run again: when all
# of them are installed already it only checks and returns.
set -euo pipefail

packages=(
  # native build and tests; the compiler cache keeps compilations from one run to the next
  cmake ninja-build ccache g++ clang-format googletest libgtest-dev libgmock-dev nlohmann-json3-dev
  # the configuration reader's fuzz target (clang's libFuzzer) and the load's benchmark
  clang libclang-rt-14-dev libbenchmark-dev
  # Windows cross build (the -posix compilers have std::thread)
  g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  binutils-mingw-w64-x86-64
  # the 32-bit Windows build (x86 driver kits), checked statically: never wine32, which stops
  # every Wine run here
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  # Wine, and what it loads at run time that is only recommended by its packages
  wine wine64 fonts-wine libxrandr2 libxinerama1 libxrender1 libxcursor1 libxi6 libxfixes3
  libxcomposite1 libxxf86vm1
  # X servers for the Wine tests: Xvfb for one monitor, Xorg with the dummy driver for several
  xvfb xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils x11-xkb-utils xkb-data
  x11-utils xdotool imagemagick fonts-liberation
  # touchrig's desktop pictures are checked as librsvg renders them, its report page in Chromium
  librsvg2-bin chromium
  # the display-scaling tests' Wine 10, in a Debian 13 chroot (scripts/wine10-root.sh)
  debootstrap
  # packaging and scripts
  zip unzip file util-linux coreutils
  # the native tests as 32-bit code: a static i686 Linux build run under user-mode emulation
  g++-i686-linux-gnu qemu-user
  # the packages' checks: manifests read with wrestool, signing with a throwaway certificate,
  # timestamps from a throwaway authority that python3 serves on the loopback address
  icoutils osslsigncode openssl python3
)

missing=()
for package in "${packages[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$package")
  fi
done

# The browser test's client, at the versions of its committed lockfile, beside the test. Node.js
# and npm are the machine's own.
browser_client=tests/touchrig/browser
install_browser_client() {
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  if [[ ! -d "$here/$browser_client/node_modules/puppeteer-core" ]]; then
    echo "setup: installing $browser_client's npm packages"
    npm ci --prefix "$here/$browser_client" --no-audit --no-fund --ignore-scripts
  fi
}

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "setup: all ${#packages[@]} packages are installed"
  install_browser_client
  exit 0
fi

echo "setup: installing ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "setup: need root (or sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
  "${missing[@]}"

# The Windows tests rely on the -posix compilers being where the toolchain file looks.
for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres i686-w64-mingw32-g++-posix \
  i686-w64-mingw32-windres wine Xvfb Xorg xrandr i686-linux-gnu-g++ qemu-i386 wrestool \
  osslsigncode python3 chromium node npm debootstrap; do
  if ! command -v "$tool" >/dev/null; then
    echo "setup: $tool is still missing after the install" >&2
    exit 1
  fi
done
install_browser_client
echo "setup: done"
