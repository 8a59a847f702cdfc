#!/usr/bin/env bash
# The win build's tests that show display scaling, run under Wine 10 (a Debian 13 chroot made by
# scripts/wine10-root.sh, which the host's Wine 8 cannot show: it scales nothing) at LogPixels
# 120 and 144, that is 125 % and 150 %: Pelmar's load, debug mode, association, report and
# alignment dialog, the replay of rigs captured at that scaling against touchrig, Kestrum and
# Video (label "dpi"); the control, a Pelmar without its manifest that must fail there (label
# "scaled"); and the dialogs' fit (label "dialogs"), which also runs at 96.
#
#   scripts/test-dpi.sh [CTEST ARGUMENTS...]     after: cmake --preset win && cmake --build --preset win
#
# Each scaling has its own Wine prefixes (build/win/wineprefix10-DPI-N). Extra arguments go to
# every ctest call (e.g. -R Pelmar). Prints each scaling's seconds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if [[ ! -f build/win/CTestTestfile.cmake ]]; then
  echo "test-dpi: build the win preset first (cmake --preset win && cmake --build --preset win)" >&2
  exit 1
fi
SUITE_WINE_ROOT="$(bash scripts/wine10-root.sh)"
export SUITE_WINE_ROOT

# Some labels may have no test in this build; ctest's preset calls an empty selection an error.
has_tests() {
  ctest --preset win-dpi -N "$@" 2>/dev/null | grep -q '^  Test *#'
}

rc=0
summary=()
run_at() {
  local dpi=$1 started=$SECONDS result=0
  shift
  echo "=== Wine 10 at LogPixels $dpi"
  SUITE_WINE_LOGPIXELS=$dpi ctest --preset win-dpi "$@" || result=$?
  summary+=("LogPixels $dpi: $((SECONDS - started)) s$([[ $result -eq 0 ]] || echo ", failed")")
  [[ $result -eq 0 ]] || rc=$result
}

if has_tests -L '^dialogs$' "$@"; then
  run_at 96 -L '^dialogs$' "$@"
else
  echo "=== Wine 10 at LogPixels 96: no test labelled dialogs in this build"
fi
for dpi in 120 144; do
  run_at "$dpi" "$@"
done
printf '=== %s\n' "${summary[@]}"
exit "$rc"
