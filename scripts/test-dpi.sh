#!/usr/bin/env bash
# The win build's tests that show display scaling, run under Wine 10 (a Debian 13 chroot made by
# scripts/wine10-root.sh; the host's Wine 8 scales nothing) at LogPixels 120 and 144, that is
# 125 % and 150 %: Pelmar's load, debug mode, association, report and alignment dialog, the
# replay of rigs captured at that scaling against touchrig, Kestrum and Video (label "dpi"); the
# control, a Pelmar without its manifest that must fail there (label "scaled"); and the dialogs'
# fit (label "dialogs"), at 96 too. Each is registered once per scaling (NAME@144dpi, label
# "wine10", cmake/SuiteWineTest.cmake), so one ctest call runs them all, four at a time: the Wine
# tests mostly wait on real timers.
#
#   scripts/test-dpi.sh [CTEST ARGUMENTS...]   after: cmake --preset win && cmake --build --preset win
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

cache=build/win/CMakeCache.txt
if [[ ! -f "$cache" ]]; then
  echo "test-dpi: build the win preset first (cmake --preset win && cmake --build --preset win)" >&2
  exit 1
fi
# The chroot the build's tests were registered with.
SUITE_WINE10_ROOT="$(sed -n 's/^SUITE_WINE10_ROOT:PATH=//p' "$cache")"
export SUITE_WINE10_ROOT
bash scripts/wine10-root.sh >/dev/null
exec ctest --preset win-dpi "$@"
